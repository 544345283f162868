#!/usr/bin/env bash
# Configures and builds into build/ beside the sources: the targets named, or everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=()
[ "$#" -eq 0 ] || targets=(--target "$@")
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
