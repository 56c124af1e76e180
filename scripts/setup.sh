#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Zumistrip need.
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
packages=(
  build-essential cmake ninja-build pkg-config clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libicu-dev uuid-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins
  libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev
  xvfb xauth openbox xdotool imagemagick x11-utils wmctrl
  fonts-dejavu-core fonts-droid-fallback python3 clang libclang-rt-14-dev
)
# The desktop's animation switch is read through GSettings; its schema for the tests.
packages+=(libglib2.0-dev gsettings-desktop-schemas)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
