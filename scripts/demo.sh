#!/usr/bin/env bash
# A demo with simulated VS Code windows: the catalog stand-in writes the registry of three
# windows, a stand-in VS Code shows them, and Zumistrip shows their projects in its strip.
# On a display you can click the labels and "＋"; without one the demo runs under Xvfb and saves
# screenshots. Usage: scripts/demo.sh [SECONDS]   (default: until Ctrl-C; 20 without a display)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
if [ -z "${ZUMI_DEMO_INNER:-}" ]; then
  # The optimised build of scripts/run.sh, with the two stand-ins.
  bash scripts/release-build.sh demo zumistrip catalog-sim fake-code >/dev/null
  if [ -z "${DISPLAY:-}" ]; then
    export ZUMI_DEMO_INNER=xvfb
    exec tests/x11/run_under_xvfb.sh "$0" "${1:-20}"
  fi
fi

seconds=${1:-0}
work=$(mktemp -d "${TMPDIR:-/tmp}/zumistrip-demo-XXXXXX")
storage=$work/storage
code=$work/code
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

tests/x11/install_fake_code.sh "$code" build-release/tools/fake-code/fake-code
build-release/catalog-sim --storage "$storage" --root "$work/projects" --windows 3 --agents running,waiting,running &
pids+=($!)
for _ in $(seq 50); do
  [ "$(ls "$storage"/win-*.json 2>/dev/null | wc -l)" -ge 3 ] && break
  sleep 0.1
done
# One stand-in VS Code window per project folder of the registry.
mapfile -t folders < <(python3 -c '
import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/win-*.json")):
    for project in json.load(open(path))["desktop"]["projects"]:
        print(project["folder"])' "$storage")
window_args=()
for folder in "${folders[@]}"; do window_args+=(--window "$folder"); done
"$code/code" "${window_args[@]}" &
pids+=($!)
build-release/zumistrip --storage "$storage" --cli "$code/bin/code" &
pids+=($!)
echo "Zumistrip runs on $storage (projects in $work/projects)."

if [ "${ZUMI_DEMO_INNER:-}" = xvfb ]; then
  mkdir -p "$work/screenshots"
  for i in $(seq 1 $((seconds / 2))); do
    sleep 2
    import -window root "$work/screenshots/demo-$i.png"
  done
  echo "Screenshots: $work/screenshots"
elif [ "$seconds" -gt 0 ]; then
  sleep "$seconds"
else
  wait
fi
