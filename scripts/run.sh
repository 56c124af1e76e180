#!/usr/bin/env bash
# Installs what building and running need, builds Zumistrip and starts it; extra arguments go
# to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
# An optimised build of its own (the test build is unoptimised, for quick compiles), without the
# tests and benchmarks, whose libraries only scripts/setup.sh test installs.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUMI_TESTS=OFF -DZUMI_BENCH=OFF \
  >/dev/null
cmake --build build-release --target zumistrip
exec ./build-release/zumistrip "$@"
