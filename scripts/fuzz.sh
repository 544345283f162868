#!/usr/bin/env bash
# Runs every fuzz target of build-asan/ (made by sanitize.sh) for the given seconds (30 by default)
# on its seeds in fuzz/corpus/<target>/ and with its dictionary fuzz/<target>.dict if it has one, as many
# at once as there are cores. New inputs go to build-asan/fuzz/corpus/, anything that fails to
# build-asan/fuzz/artifacts/; the seeds stay as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
out="$root/build-asan/fuzz"
[ -f "$out/targets.txt" ] || { echo "no fuzz targets: run scripts/sanitize.sh first" >&2; exit 1; }
mkdir -p "$out/artifacts"
export ASAN_OPTIONS="detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
run() {
  local target="$1"
  mkdir -p "$out/corpus/$target"
  local dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  if "$out/$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$out/artifacts/$target-" "$out/corpus/$target" "$root/fuzz/corpus/$target" \
       >"$out/$target.log" 2>&1; then
    echo "$target: passed, $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$out/$target.log" || echo done)"
  else
    tail -n 40 "$out/$target.log"; echo "$target: failed"
  fi
}
export -f run
export out root seconds
results="$(xargs -P "$(nproc)" -I{} bash -c 'run {}' < "$out/targets.txt")"
echo "$results"
passed="$(grep -c '^fuzz_[a-z_]*: passed' <<<"$results" || true)"
failed="$(grep -c '^fuzz_[a-z_]*: failed' <<<"$results" || true)"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -eq "$(wc -l < "$out/targets.txt")" ]
