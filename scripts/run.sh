#!/usr/bin/env bash
# Sets up the machine, builds Zumistrip and starts it; extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target zumistrip
exec ./build/zumistrip "$@"
