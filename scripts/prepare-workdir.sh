#!/usr/bin/env bash
# Lays out a working directory from delivered/ and the files the build draws and writes. Files a teacher
# already has there (settings, rosters, results) are never overwritten. QMK_BUILD_DIR names the build
# folder when it is not build/ beside the sources.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QMK_BUILD_DIR:-$root/build}"
work="${1:?usage: prepare-workdir.sh <working directory>}"
mkdir -p "$work/StudentInfo" "$work/data" "$work/images"
cp -rn "$root/delivered/." "$work/"
[ -f "$work/images/1.bmp" ] || "$build/app/qmk_make_background" "$work/images/1.bmp"
# The program's pictures and sounds, the sample pictures and printable sheets of every sheet type and
# the workbook of them, drawn and written by the build.
cp -rn "$build/res" "$build/Gridora" "$work/"
