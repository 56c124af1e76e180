#!/usr/bin/env bash
# Sets up the machine, builds everything with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Tests build quickly unoptimised; scripts/run.sh keeps an optimised build apart.
cmake -S . -B build -G Ninja -DZUMI_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure --timeout 300 -j2
