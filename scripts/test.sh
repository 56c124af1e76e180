#!/usr/bin/env bash
# Installs what the tests need, builds everything with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
# Formatting: every source as clang-format with the repository's style would leave it.
find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror
# Tests build quickly unoptimised; scripts/run.sh keeps an optimised build apart. A compiler
# cache, where the machine has one, makes a rebuild of unchanged sources cheap.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Paths relative to the checkout, so that another clone of the same sources finds the cache too.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
# The plain build holds the program, its tools and the benchmarks, and runs the tests that drive
# the real program (desktops, end to end, package); the C++ test programs are built and run once,
# under AddressSanitizer and UndefinedBehaviorSanitizer, and those of the child-waiting thread
# also under ThreadSanitizer, each in a build of its own. Every build joins each target's sources
# into a few larger units (a unity build): most of a compile is the headers, so a fresh machine
# builds three times fewer units.
cmake -S . -B build -G Ninja -DZUMI_WERROR=ON -DZUMI_TESTS=ON -DZUMI_BENCH=ON \
  -DZUMI_CPP_TESTS_IN_ALL=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DCMAKE_UNITY_BUILD=ON "${launcher[@]}" >/dev/null
cmake --build build
ctest --test-dir build -LE '^cpp$' --output-on-failure --timeout 300 -j2
bash scripts/sanitize.sh
