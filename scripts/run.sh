#!/usr/bin/env bash
# Installs what is missing, builds the program and what it needs, prepares the working directory and
# starts the program in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${QMK_WORKDIR:-$root/workdir}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" qmk_program
"$root/scripts/prepare-workdir.sh" "$work"
cd "$work"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display, so QMK runs under Xvfb, an X server whose windows nobody sees; Ctrl+C stops it." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$root/build/app/QMK"
fi
exec "$root/build/app/QMK"
