#!/usr/bin/env bash
# Runs COMMAND... in a headless sway with XWayland, on a private XDG_RUNTIME_DIR; exports
# WAYLAND_DISPLAY, DISPLAY and SWAYSOCK to it. sway refuses to run as root, so under root the
# whole run moves to the unprivileged test user (tests/desktoptest/as_test_user.sh).
# Usage: run_under_sway.sh COMMAND...
set -euo pipefail
if [[ $(id -u) -eq 0 ]]; then
  # shellcheck source=../desktoptest/as_test_user.sh
  source "$(dirname "$0")/../desktoptest/as_test_user.sh"
  build_files=(zumistrip catalog-sim tools/fake-code/fake-code tests/wayland/wayland-click)
  source_files=(tests/x11/install_fake_code.sh tests/wayland/sway_test.py
    tests/desktoptest/harness.py)
  run_as_test_user "$@"
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/zumi-sway.XXXXXX")
chmod 700 "$runtime"
cat >"$runtime/config" <<CONFIG
output HEADLESS-1 resolution 1280x720 position 0 0 bg #2b3a4a solid_color
xwayland enable
exec env >"$runtime/session.tmp" && mv "$runtime/session.tmp" "$runtime/session"
CONFIG
env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
  WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway=$!
cleanup() {
  kill "$sway" 2>/dev/null || true
  wait "$sway" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
for _ in $(seq 200); do
  [[ -s $runtime/session ]] && break
  if ! kill -0 "$sway" 2>/dev/null; then
    cat "$runtime/sway.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -s $runtime/session ]]; then
  echo "run_under_sway.sh: sway did not start" >&2
  cat "$runtime/sway.log" >&2
  exit 1
fi
value() { grep "^$1=" "$runtime/session" | head -1 | cut -d= -f2-; }
export XDG_RUNTIME_DIR=$runtime
WAYLAND_DISPLAY=$(value WAYLAND_DISPLAY)
DISPLAY=$(value DISPLAY)
SWAYSOCK=$(value SWAYSOCK)
export WAYLAND_DISPLAY DISPLAY SWAYSOCK
status=0
"$@" || status=$?
exit $status
