#!/usr/bin/env bash
# Runs a command on a fresh virtual X display managed by openbox, and stops both afterwards.
# Usage: run_under_xvfb.sh COMMAND [ARGUMENTS...]
# The command runs with DISPLAY set, in its own process group (whatever it leaves running is
# stopped too); its exit status is the script's.
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/zumi-xvfb-XXXXXX")
xvfb=
openbox=
command=

cleanup() {
  if [ -n "$command" ]; then kill -TERM -- "-$command" 2>/dev/null; fi
  if [ -n "$openbox" ]; then kill "$openbox" 2>/dev/null; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Xvfb chooses a free display number itself and writes it once it accepts connections.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x800x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  if [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "run_under_xvfb: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# openbox with its configuration and cache in the work directory, not the user's home.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox=$!
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
  if ! kill -0 "$openbox" 2>/dev/null; then break; fi
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "run_under_xvfb: openbox did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

set -m  # the command gets a process group of its own
"$@" &
command=$!
set +m
wait "$command"
status=$?
exit "$status"
