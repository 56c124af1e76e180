#!/usr/bin/env bash
# Installs what building and running need, builds Zumistrip and starts it; extra arguments go
# to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
# An optimised build of its own (the test build is unoptimised, for quick compiles).
bash scripts/release-build.sh run zumistrip
exec ./build-release/zumistrip "$@"
