#!/usr/bin/env bash
# Runs a command on a fresh virtual X display managed by the window manager named first, and
# stops both afterwards.
# Usage: with_window_manager.sh MANAGER COMMAND [ARGUMENTS...]
# MANAGER is one of: openbox xfwm4 kwin_x11 mutter metacity marco i3 fluxbox icewm awesome fvwm.
# The command runs with DISPLAY and ZUMI_WM set, in its own process group (whatever it leaves
# running is stopped too); its exit status is the script's. Status 77: the manager is not
# installed or did not come up.
set -u
if [ $# -lt 2 ]; then
  echo "usage: with_window_manager.sh MANAGER COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
manager=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zumi-wm-XXXXXX")
xvfb=
wm=
command=

# Stops a process group, by force when it has not ended within two seconds (some managers
# hang on when asked to stop).
stop_group() {
  kill -TERM -- "-$1" 2>/dev/null || return 0
  for _ in $(seq 20); do
    kill -0 -- "-$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$1" 2>/dev/null
}

cleanup() {
  if [ -n "$command" ]; then stop_group "$command"; fi
  if [ -n "$wm" ]; then stop_group "$wm"; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The manager's command line. Those of GNOME and KDE want a session bus of their own.
case "$manager" in
  openbox) start=(openbox --sm-disable) ;;
  xfwm4) start=(dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
  kwin_x11) start=(dbus-run-session -- kwin_x11 --replace) ;;
  mutter) start=(dbus-run-session -- mutter --x11 --replace --sm-disable) ;;
  metacity) start=(metacity --sm-disable --replace) ;;
  marco) start=(marco --sm-disable --replace --no-composite) ;;
  i3) start=(i3 -c "$here/i3.config") ;;
  fluxbox) start=(fluxbox) ;;
  icewm) start=(icewm) ;;
  awesome) start=(awesome) ;;
  fvwm) start=(fvwm -f "$here/fvwm.config") ;;
  *)
    echo "with_window_manager: unknown window manager $manager" >&2
    exit 2
    ;;
esac
program=${start[0]}
if [ "$program" = dbus-run-session ]; then program=${start[2]}; fi
if ! command -v "$program" >/dev/null; then
  echo "with_window_manager: $program is not installed (scripts/setup.sh installs it)" >&2
  exit 77
fi

# Xvfb chooses a free display number itself and writes it once it accepts connections.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x800x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  if [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "with_window_manager: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY ZUMI_WM=$manager

# The manager with its configuration, cache and runtime files in the work directory, not the
# user's; in a process group of its own, so that its helpers stop with it.
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
set -m
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" XDG_CURRENT_DESKTOP= \
  "${start[@]}" >"$work/wm.log" 2>&1 &
wm=$!
set +m
# Up once it names itself on the root window: _NET_SUPPORTING_WM_CHECK, and the check window's
# _NET_WM_NAME (some set the first before they manage windows).
managing() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') || return 1
  xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '='
}
for _ in $(seq 300); do
  if managing || ! kill -0 "$wm" 2>/dev/null; then break; fi
  sleep 0.1
done
if ! managing; then
  echo "with_window_manager: $manager did not start" >&2
  cat "$work/wm.log" >&2
  exit 77
fi
# Let it finish starting (panels, desktops, its own first windows).
sleep 1

set -m  # the command gets a process group of its own
"$@" &
command=$!
set +m
wait "$command"
status=$?
if [ "$status" -ne 0 ] && [ -n "${ZUMI_WM_LOG:-}" ]; then cp "$work/wm.log" "$ZUMI_WM_LOG"; fi
exit "$status"
