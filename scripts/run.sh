#!/usr/bin/env bash
# Sets up the machine, builds Zumistrip and starts it; extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# An optimised build of its own: the test build is unoptimised, for quick compiles.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target zumistrip
exec ./build-release/zumistrip "$@"
