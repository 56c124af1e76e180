#!/usr/bin/env bash
# What the running program asks of the system while nothing changes: the system calls of all its
# threads over SECONDS seconds (strace -c), with 20 simulated windows and no running agent, under
# Xvfb with openbox. The window layer keeps its table from the X server's events, so an idle tick
# writes nothing to the server: the counts of writev and poll show it.
# Usage: scripts/idle-trace.sh [BUILD_DIR] [SECONDS]   (defaults: build, 30)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
seconds=${2:-30}
if [ -z "${ZUMI_TRACE_INNER:-}" ]; then
  export ZUMI_TRACE_INNER=1
  exec "$repo/tests/x11/run_under_xvfb.sh" "$0" "$build" "$seconds"
fi

work=$(mktemp -d)
idle_agents=$(printf 'idle,%.0s' $(seq 20))
"$build/catalog-sim" --storage "$work/storage" --root "$work/projects" --windows 20 \
  --agents "${idle_agents%,}" >/dev/null 2>&1 &
sim=$!
sleep 3
"$build/zumistrip" --storage "$work/storage" --standalone 2>/dev/null &
pid=$!
sleep 5  # start-up is not part of the steady state
timeout -s INT "$seconds" strace -c -f -p "$pid" -o "$work/summary" 2>/dev/null || true
kill "$pid" "$sim" 2>/dev/null || true
wait "$pid" "$sim" 2>/dev/null || true
echo "$build/zumistrip, ${seconds} s idle, 20 windows, no running agent ($((seconds / 2)) ticks):"
awk 'NR <= 2 || /writev|sendmsg|recvmsg|poll|read|write|openat|total/' "$work/summary"
rm -rf "$work"
