#!/usr/bin/env bash
# The optimised build in build-release/ that the run, package, demo and measuring scripts share:
# installs what PURPOSE needs (scripts/setup.sh), configures the build without tests and
# benchmarks (their libraries come only with the test purpose), and builds TARGET...
# Usage: scripts/release-build.sh PURPOSE TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
purpose=$1
shift
bash scripts/setup.sh "$purpose"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUMI_TESTS=OFF -DZUMI_BENCH=OFF \
  >/dev/null
cmake --build build-release --target "$@"
