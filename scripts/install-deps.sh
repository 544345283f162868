#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need; does nothing when all are present.
# With "sanitizers" it adds clang and its sanitizer and fuzzer runtimes, for sanitize.sh, fuzz.sh and tsan.sh.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libopencv-dev
  libespeak-ng-dev espeak-ng-data
  libxlsxwriter-dev libzip-dev
  libcrypt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth
  openbox libxcb1-dev libxcb-xtest0-dev
)
if [ "${1:-}" = sanitizers ]; then
  packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
