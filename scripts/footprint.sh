#!/usr/bin/env bash
# The program's cost while it runs all day: CPU time per minute and peak resident memory, with
# 20 simulated windows and two running agents, and idle with no windows. Runs under Xvfb.
# Usage: scripts/footprint.sh [SECONDS]   (default 60 per case)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
if [ -z "${ZUMI_FOOTPRINT_INNER:-}" ]; then
  # The optimised build that scripts/run.sh starts.
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-release --target zumistrip catalog-sim >/dev/null
  export ZUMI_FOOTPRINT_INNER=1
  exec tests/x11/run_under_xvfb.sh "$0" "${1:-60}"
fi
seconds=$1
ticks=$(getconf CLK_TCK)

measure() {  # NAME, then the catalog stand-in's arguments (none: no stand-in)
  local name=$1
  shift
  local work sim=
  work=$(mktemp -d)
  if [ $# -gt 0 ]; then
    build-release/catalog-sim --storage "$work/storage" --root "$work/projects" "$@" >/dev/null 2>&1 &
    sim=$!
    sleep 3
  fi
  build-release/zumistrip --storage "$work/storage" --standalone &
  local pid=$!
  sleep 5  # start-up is not part of the steady state
  local before after
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local peak
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  if [ -n "$sim" ]; then kill "$sim"; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$work"
  awk -v n="$name" -v d=$((after - before)) -v t="$ticks" -v s="$seconds" -v p="$peak" 'BEGIN {
    cpu = d / t
    printf "%-34s CPU %.3f s per minute (%.2f %% of one core), peak resident %.1f MB\n",
           n, cpu * 60 / s, 100 * cpu / s, p / 1024 }'
}

echo "machine: $(nproc) cores, $(awk '/model name/ {sub(/.*: /, ""); print; exit}' /proc/cpuinfo)"
measure "20 windows, two running agents" --windows 20 \
  --agents running,running,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle,idle
measure "2 windows, both agents running" --windows 2 --agents running,running
measure "idle, no windows"
