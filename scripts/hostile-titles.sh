#!/usr/bin/env bash
# The program beside windows with hostile titles: under Xvfb with openbox, the stand-in VS Code
# with three projects, then 100 more X11 windows that claim the editor's process id, each with
# 1-MiB titles (_NET_WM_NAME and WM_NAME), first standing, then with one title rewritten every
# 100 ms. For each case: the program's CPU share and the gaps between its heartbeats (written
# every 2 s: a longer gap is a tick that came late).
# Usage: scripts/hostile-titles.sh [SECONDS]   (default 30 per case)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
if [ -z "${ZUMI_HOSTILE_INNER:-}" ]; then
  # The optimised build that scripts/run.sh starts.
  bash scripts/release-build.sh demo zumistrip catalog-sim fake-code hostile-windows >/dev/null
  export ZUMI_HOSTILE_INNER=1
  exec tests/x11/run_under_xvfb.sh "$0" "${1:-30}"
fi
seconds=$1
build=${ZUMI_HOSTILE_BUILD:-build-release}  # another build directory may be named for a quick look

# CPU time of every thread of a process so far, in nanoseconds.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f", sum}'
}

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

tests/x11/install_fake_code.sh "$work/code" "$build/tools/fake-code/fake-code"
"$build/catalog-sim" --storage "$work/storage" --root "$work/projects" --windows 3 \
  --agents running,waiting,idle >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ "$(find "$work/storage" -name 'win-*.json' 2>/dev/null | wc -l)" -ge 3 ] && break
  sleep 0.1
done
sleep 0.5
mapfile -t folders < <(python3 - "$work/storage" <<'PY'
import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/win-*.json")):
    for project in json.load(open(path))["desktop"]["projects"]:
        print(project["folder"])
PY
)
editor_args=()
for folder in "${folders[@]}"; do editor_args+=(--window "$folder"); done
"$work/code/bin/code" "${editor_args[@]}" >/dev/null 2>&1 &
editor=$!
pids+=("$editor")
sleep 2
"$build/zumistrip" --storage "$work/storage" --cli "$work/code/bin/code" 2>/dev/null &
program=$!
pids+=("$program")
# Start-up and the binding of the editor's windows by title are not part of the steady state.
bound_windows() {
  python3 -c '
import json, sys
beat = json.load(open(sys.argv[1]))
print(len(beat.get("windowDetection", {}).get("mappedWindowIDs", [])))' \
    "$work/storage/.menubar-heartbeat.json" 2>/dev/null || echo "?"
}
for _ in $(seq 60); do
  [ "$(bound_windows)" = 3 ] && break
  sleep 1
done
sleep 2

# Prints one row for the last SECONDS: the program's CPU share, its heartbeat gaps, and the
# windows its detection binds.
measure() {
  local name=$1 before after
  before=$(cpu_ns "$program")
  python3 - "$work/storage/.menubar-heartbeat.json" "$seconds" >"$work/gaps" <<'PY'
import os, sys, time
path, seconds = sys.argv[1], float(sys.argv[2])
end = time.monotonic() + seconds
last_mtime = None
last_seen = None
gaps = []
while time.monotonic() < end:
    try:
        mtime = os.stat(path).st_mtime_ns
    except FileNotFoundError:
        mtime = None
    now = time.monotonic()
    if mtime is not None and mtime != last_mtime:
        if last_seen is not None:
            gaps.append(now - last_seen)
        last_mtime, last_seen = mtime, now
    time.sleep(0.01)
if gaps:
    print(f"{len(gaps)} {max(gaps):.2f} {sum(gaps) / len(gaps):.2f}")
else:
    print("0 inf inf")
PY
  after=$(cpu_ns "$program")
  if ! kill -0 "$program" 2>/dev/null; then
    echo "$name: the program has ended" >&2
    exit 1
  fi
  local bound
  bound=$(bound_windows)
  read -r count longest mean <"$work/gaps"
  awk -v n="$name" -v d=$((after - before)) -v s="$seconds" -v c="$count" -v l="$longest" \
    -v m="$mean" -v b="$bound" 'BEGIN {
    printf "%-44s CPU %6.2f %% of one core; %s heartbeats, gap longest %s s, mean %s s; %s of 3 editor windows bound\n",
           n, 100 * d / 1e9 / s, c, l, m, b }'
}

echo "machine: $(nproc) cores, $(awk '/model name/ {sub(/.*: /, ""); print; exit}' /proc/cpuinfo)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
measure "3 editor windows"
"$build/hostile-windows" 100 1048576 "$editor" >/dev/null &
hostile=$!
pids+=("$hostile")
sleep 5  # mapped, and their titles read once
measure "+ 100 windows of the editor, 1-MiB titles"
kill "$hostile"
wait "$hostile" 2>/dev/null || true
"$build/hostile-windows" 100 1048576 "$editor" 100 >/dev/null &
pids+=($!)
sleep 5
measure "+ the same, one title rewritten every 100 ms"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
