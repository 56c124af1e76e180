#!/usr/bin/env bash
# Builds the Debian package of Zumistrip: an optimised build of the program alone, then CPack.
# The package lands in build-release/ as zumistrip_<version>_<architecture>.deb; install it with
#   sudo apt install ./build-release/zumistrip_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUMI_TESTS=OFF -DZUMI_BENCH=OFF \
  >/dev/null
cmake --build build-release --target zumistrip
(cd build-release && cpack -G DEB >/dev/null)
ls build-release/zumistrip_*.deb
