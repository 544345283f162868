#!/usr/bin/env bash
# Configures and builds everything with clang and the sanitizers given into the folder given:
#   sanitizer-build.sh build-asan address,undefined [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1" sanitizers="$2"
shift 2
"$root/scripts/install-deps.sh" sanitizers
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
      -DQMK_SANITIZE="$sanitizers" "$@"
# The build runs tools of its own (the sample pictures): they meet the same third-party code as the tests.
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$root/tests/tsan.supp}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
cmake --build "$root/$dir" -j "$(nproc)"
