#!/usr/bin/env bash
# Runs the desktop checks under every supported window manager, one virtual display each, and
# prints the table of answers (Markdown). Exit status 0 when every manager gave the answers
# expected of it.
# Usage: scripts/desktops.sh [MANAGER...]   (default: all of them)
# Uses the build in $ZUMI_BUILD_DIR (default build/); run scripts/test.sh or build it first.
set -uo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
build=${ZUMI_BUILD_DIR:-$source/build}
managers=("$@")
if ((${#managers[@]} == 0)); then
  managers=(openbox xfwm4 kwin_x11 mutter metacity marco i3 fluxbox icewm awesome fvwm)
fi
if [ ! -x "$build/zumistrip" ] || [ ! -x "$build/catalog-sim" ]; then
  echo "desktops.sh: no build in $build (cmake --build build first)" >&2
  exit 2
fi
results=$(mktemp -d "${TMPDIR:-/tmp}/zumi-desktops-XXXXXX")
trap 'rm -rf "$results"' EXIT
export ZUMI_BUILD_DIR=$build ZUMI_SOURCE_DIR=$source
export ZUMI_E2E_ARTIFACTS=${ZUMI_E2E_ARTIFACTS:-$build/desktop-artifacts}

failed=0
for manager in "${managers[@]}"; do
  echo "== $manager" >&2
  ZUMI_WM_LOG="$ZUMI_E2E_ARTIFACTS/$manager-wm.log" \
    tests/desktops/with_window_manager.sh "$manager" \
    python3 tests/desktops/desktop_check.py --json "$results/$manager.json" >&2
  status=$?
  if [ "$status" -eq 77 ]; then
    printf '{"manager": "%s", "answers": {}, "notes": ["did not start"]}\n' "$manager" \
      >"$results/$manager.json"
  fi
  if [ "$status" -ne 0 ]; then failed=1; fi
done

python3 - "$results" "${managers[@]}" <<'TABLE'
import json, os, sys
folder, managers = sys.argv[1], sys.argv[2:]
columns = [("placed", "top right, undecorated"), ("above", "above a maximised / raised editor"),
           ("workspaces", "on every workspace"), ("skipped", "out of task bar and pager"),
           ("focus", "click never takes focus"), ("switch", "click on a label switches"),
           ("minimised", "minimised: detected, restored")]
print("| window manager | " + " | ".join(title for _, title in columns) + " |")
print("|---" * (len(columns) + 1) + "|")
for manager in managers:
    try:
        with open(os.path.join(folder, manager + ".json"), encoding="utf-8") as f:
            row = json.load(f)
    except (OSError, ValueError):
        row = {"answers": {}, "notes": ["no answer"]}
    cells = [row["answers"].get(key, "–") for key, _ in columns]
    name = manager + (" (" + "; ".join(row["notes"]) + ")" if row["notes"] else "")
    print(f"| {name} | " + " | ".join(cells) + " |")
TABLE
exit "$failed"
