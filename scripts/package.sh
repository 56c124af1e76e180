#!/usr/bin/env bash
# Builds the Debian package of Zumistrip: an optimised build of the program alone, then CPack.
# The package lands in build-release/ as zumistrip_<version>_<architecture>.deb; install it with
#   sudo apt install ./build-release/zumistrip_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/release-build.sh package zumistrip
(cd build-release && cpack -G DEB >/dev/null)
ls build-release/zumistrip_*.deb
