#!/usr/bin/env bash
# Runs COMMAND... in a headless GNOME Shell (Wayland with XWayland, one 1280x800 virtual monitor;
# with ZUMI_GNOME_SESSION=x11, GNOME Shell on X11 on a 1280x800 Xvfb) with the project's
# extension installed from the build and enabled, on private session and system buses (the shell
# does not start without a system bus) and a private home and runtime directory. Exports
# WAYLAND_DISPLAY (Wayland only), DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_SESSION_TYPE and
# XDG_CURRENT_DESKTOP to it. Under root the whole run moves to the unprivileged test user
# (tests/desktoptest/as_test_user.sh), as the shell's session would never run as root.
# Usage: run_under_gnome_shell.sh COMMAND...   (ZUMI_GNOME_EXTENSION: the staged extension folder)
set -euo pipefail
if [[ $(id -u) -eq 0 ]]; then
  # shellcheck source=../desktoptest/as_test_user.sh
  source "$(dirname "$0")/../desktoptest/as_test_user.sh"
  extension=${ZUMI_GNOME_EXTENSION:?the extension folder in the build}
  build_files=(zumistrip catalog-sim tools/fake-code/fake-code "${extension#"${ZUMI_BUILD_DIR:-}"/}")
  source_files=(tests/x11/install_fake_code.sh tests/gnome/gnome_shell_test.py
    tests/gnome/strip_check.js tests/gnome/click.js tests/gnome/pointer.js
    tests/desktoptest/harness.py)
  run_as_test_user "$@"
fi

extension=${ZUMI_GNOME_EXTENSION:?the staged extension folder}
uuid=$(basename "$extension")
runtime=$(mktemp -d "${TMPDIR:-/tmp}/zumi-gnome.XXXXXX")
chmod 700 "$runtime"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$runtime"
}
trap cleanup EXIT
home=$runtime/home
mkdir -p "$home/.local/share/gnome-shell/extensions" "$home/.config/glib-2.0/settings"
cp -r "$extension" "$home/.local/share/gnome-shell/extensions/$uuid"
# The shell's settings in a key file of this home: the extension on, no welcome tour.
cat >"$home/.config/glib-2.0/settings/keyfile" <<SETTINGS
[org/gnome/shell]
enabled-extensions=['$uuid']
disable-user-extensions=false
welcome-dialog-last-shown-version='999'
SETTINGS
session=${ZUMI_GNOME_SESSION:-wayland}
export HOME=$home XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$home/.config \
  XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache GSETTINGS_BACKEND=keyfile \
  XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=$session NO_AT_BRIDGE=1
bus() {  # bus NAME: a private bus at $runtime/NAME, its process id in $runtime/NAME.pid
  dbus-daemon --session --fork --nosyslog --address="unix:path=$runtime/$1" \
    --print-pid=3 3>"$runtime/$1.pid" >/dev/null
}
bus system
pids+=("$(cat "$runtime/system.pid")")
bus session
pids+=("$(cat "$runtime/session.pid")")
DBUS_SYSTEM_BUS_ADDRESS=unix:path=$runtime/system
DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/session
export DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
if [[ $session == x11 ]]; then
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $runtime/display ]] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$runtime/display")
  unset WAYLAND_DISPLAY XAUTHORITY
  gnome-shell --x11 >"$runtime/shell.log" 2>&1 &
else
  env -u DISPLAY -u WAYLAND_DISPLAY gnome-shell --headless --wayland \
    --virtual-monitor 1280x800 --wayland-display=zumi-gnome >"$runtime/shell.log" 2>&1 &
fi
pids+=($!)
shell=$!
disown "$shell"  # stopped by the clean-up, whose signal it may answer with a crash report
# Ready when the extension is on the bus.
ready=
for _ in $(seq 600); do
  if gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.zumistrip.Shell 2>/dev/null | grep -q true; then
    ready=1
    break
  fi
  kill -0 "$shell" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $ready ]]; then
  echo "run_under_gnome_shell.sh: the shell or its extension did not come up" >&2
  cat "$runtime/shell.log" >&2
  exit 1
fi
# The session starts in the overview once the shell's start-up is over; the shell's own
# interface closes it then.
overview() {
  gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
    -m org.freedesktop.DBus.Properties."$@" 2>/dev/null
}
for _ in $(seq 300); do
  overview Get org.gnome.Shell OverviewActive | grep -q true && break
  sleep 0.1
done
for _ in $(seq 50); do
  overview Set org.gnome.Shell OverviewActive '<false>' >/dev/null
  overview Get org.gnome.Shell OverviewActive | grep -q false && break
  sleep 0.1
done
if [[ $session == wayland ]]; then
  # XWayland: the display the shell chose and the cookie it wrote for its clients.
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$runtime/shell.log" | head -1)
  XAUTHORITY=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
  export WAYLAND_DISPLAY=zumi-gnome DISPLAY XAUTHORITY
fi
export ZUMI_GNOME_SHELL_LOG=$runtime/shell.log
status=0
"$@" || status=$?
if [[ $status -ne 0 ]]; then tail -30 "$runtime/shell.log" >&2; fi
exit $status
