#!/usr/bin/env bash
# Lays out a working directory from delivered/ and the pictures the build draws. Files a teacher
# already has there (settings, rosters, results) are never overwritten.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:?usage: prepare-workdir.sh <working directory>}"
mkdir -p "$work/StudentInfo" "$work/data" "$work/images"
cp -rn "$root/delivered/." "$work/"
[ -f "$work/images/1.bmp" ] || "$root/build/app/qmk_make_background" "$work/images/1.bmp"
# The sample pictures and printable sheets of every sheet type, drawn by the build.
cp -rn "$root/build/Gridora" "$work/"
