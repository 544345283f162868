#!/usr/bin/env bash
# Builds everything with ThreadSanitizer into build-tsan/ and runs the grading, camera and collaboration
# tests there, with the suppressions of tests/tsan.supp (third-party code only).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/sanitizer-build.sh" build-tsan thread
# Qt, OpenCV and TBB are not instrumented: their thread pools hand work over through locks the
# sanitizer cannot see, so what their code touches through the intercepted memory functions is not
# checked. The program's own code is.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$root/tests/tsan.supp"
export QT_QPA_PLATFORM=offscreen
export QMK_XLS_READER="$root/build-tsan/app/qmk-xls-reader"
status=0
for test in "$root"/build-tsan/tests/grading/test_* "$root"/build-tsan/tests/platform/test_platform_capture \
            "$root"/build-tsan/tests/collab/test_collab_*; do
  [ -f "$test" ] && [ -x "$test" ] || continue
  echo "== ${test##*/}"
  (cd "$root/build-tsan" && "$test" --gtest_brief=1) || status=1
done
exit $status
