#!/usr/bin/env bash
# The program's cost while it runs all day: CPU time per minute and peak resident memory, with
# 20 simulated windows without and with two running agents, and idle with no windows; beside a
# minimal Qt program that animates two squares as the reference for the spinners. Runs under
# Xvfb.
# Usage: scripts/footprint.sh [SECONDS]   (default 60 per case)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
if [ -z "${ZUMI_FOOTPRINT_INNER:-}" ]; then
  # The optimised build that scripts/run.sh starts.
  bash scripts/release-build.sh demo zumistrip catalog-sim spin-reference >/dev/null
  export ZUMI_FOOTPRINT_INNER=1
  exec tests/x11/run_under_xvfb.sh "$0" "${1:-60}"
fi
seconds=$1

# CPU time of every thread of a process so far, in nanoseconds, from the scheduler's own
# accounting: precise where the clock ticks of /proc/PID/stat would round a quiet minute to a
# few hundredths of a second.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f", sum}'
}

# Prints one row: CPU time and peak resident memory of COMMAND over the measured seconds.
# Usage: measure NAME SIM_ARGUMENTS... -- COMMAND...   (no SIM_ARGUMENTS: no catalog stand-in)
measure() {
  local name=$1
  shift
  local sim_args=()
  while [ "$1" != "--" ]; do sim_args+=("$1"); shift; done
  shift
  local work sim=
  work=$(mktemp -d)
  if [ ${#sim_args[@]} -gt 0 ]; then
    build-release/catalog-sim --storage "$work/storage" --root "$work/projects" "${sim_args[@]}" \
      >/dev/null 2>&1 &
    sim=$!
    sleep 3
  fi
  local command=("${@//@STORAGE@/$work/storage}")
  "${command[@]}" 2>/dev/null &
  local pid=$!
  sleep 5  # start-up is not part of the steady state
  local before after
  before=$(cpu_ns "$pid")
  sleep "$seconds"
  after=$(cpu_ns "$pid")
  local peak
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  if [ -n "$sim" ]; then kill "$sim"; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$work"
  awk -v n="$name" -v d=$((after - before)) -v s="$seconds" -v p="$peak" 'BEGIN {
    cpu = d / 1e9
    printf "%-38s CPU %.3f s per minute (%.3f %% of one core), peak resident %.1f MB\n",
           n, cpu * 60 / s, 100 * cpu / s, p / 1024 }' | tee -a "$results"
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
idle_agents=$(printf 'idle,%.0s' $(seq 20))
program=(build-release/zumistrip --storage @STORAGE@ --standalone)
echo "machine: $(nproc) cores, $(awk '/model name/ {sub(/.*: /, ""); print; exit}' /proc/cpuinfo)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
measure "20 windows, no running agent" --windows 20 --agents "${idle_agents%,}" -- "${program[@]}"
measure "20 windows, two running agents" --windows 20 \
  --agents "running,running,${idle_agents%,idle,idle,}" -- "${program[@]}"
measure "reference: two 12x12 squares at 8 Hz" -- build-release/spin-reference
measure "idle, no windows" -- "${program[@]}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# The two spinners against the reference that only paints two squares, from this one run.
awk '/two running agents/ {a = $0; sub(/.*\(/, "", a); sub(/ %.*/, "", a)}
     /reference/ {r = $0; sub(/.*\(/, "", r); sub(/ %.*/, "", r)}
     END { if (r > 0) printf "two spinners / reference: %.2f x\n", a / r }' "$results"
