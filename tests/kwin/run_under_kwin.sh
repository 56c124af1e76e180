#!/usr/bin/env bash
# Runs COMMAND... in a virtual KWin Wayland session with XWayland (kwin_wayland --virtual) on a
# private session bus and XDG_RUNTIME_DIR, with two virtual desktops; exports WAYLAND_DISPLAY,
# DISPLAY, DBUS_SESSION_BUS_ADDRESS and ZUMI_KWIN_LOG to it. kwin_wayland carries a file
# capability that some sandboxes refuse to run, so a plain copy of it runs. Under root the whole
# run moves to the unprivileged test user (tests/desktoptest/as_test_user.sh).
# Usage: run_under_kwin.sh COMMAND...   Exit status 77: kwin_wayland is not installed.
set -euo pipefail
kwin=$(command -v kwin_wayland || true)
if [[ -z $kwin ]]; then
  echo "run_under_kwin.sh: kwin_wayland is not installed (scripts/setup.sh installs it)" >&2
  exit 77
fi
if [[ $(id -u) -eq 0 ]]; then
  # shellcheck source=../desktoptest/as_test_user.sh
  source "$(dirname "$0")/../desktoptest/as_test_user.sh"
  build_files=(zumistrip catalog-sim tools/fake-code/fake-code tests/kwin/kwin-probe)
  source_files=(tests/x11/install_fake_code.sh tests/kwin/kwin_test.py
    tests/desktoptest/harness.py)
  run_as_test_user "$@"
fi

if [[ -z ${ZUMI_KWIN_SESSION:-} ]]; then
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/zumi-kwin.XXXXXX")
  chmod 700 "$runtime"
  trap 'rm -rf "$runtime"' EXIT
  # The plain copy, and a configuration of two desktops in a row.
  cp "$kwin" "$runtime/kwin_wayland"
  mkdir -p "$runtime/config"
  printf '[Desktops]\nNumber=2\nRows=1\n' >"$runtime/config/kwinrc"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY ZUMI_KWIN_SESSION="$runtime" XDG_RUNTIME_DIR="$runtime" \
    XDG_CONFIG_HOME="$runtime/config" XDG_CACHE_HOME="$runtime/cache" \
    XDG_DATA_HOME="$runtime/data" HOME="$runtime" \
    dbus-run-session -- "$0" "$@" || status=$?
  exit $status
fi

# Inside the private session bus.
runtime=$ZUMI_KWIN_SESSION
export ZUMI_KWIN_LOG=$runtime/kwin.log
# KWin starts the announcer once Wayland and XWayland are up, with both in its environment.
printf '#!/bin/sh\nenv >"%s/session.tmp" && mv "%s/session.tmp" "%s/session"\n' \
  "$runtime" "$runtime" "$runtime" >"$runtime/announce"
chmod 755 "$runtime/announce"
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES="kwin_scripting.debug=true" \
  "$runtime/kwin_wayland" --virtual --xwayland --width 1280 --height 800 --socket kwin-test \
  "$runtime/announce" >"$ZUMI_KWIN_LOG" 2>&1 &
kwin=$!
cleanup() {
  kill "$kwin" 2>/dev/null || true
  wait "$kwin" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 300); do
  [[ -s $runtime/session ]] && break
  if ! kill -0 "$kwin" 2>/dev/null; then
    cat "$ZUMI_KWIN_LOG" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ ! -s $runtime/session ]]; then
  echo "run_under_kwin.sh: kwin_wayland did not start" >&2
  cat "$ZUMI_KWIN_LOG" >&2
  exit 1
fi
display=$(grep '^DISPLAY=' "$runtime/session" | head -1 | cut -d= -f2-)
export WAYLAND_DISPLAY=kwin-test DISPLAY=$display
status=0
"$@" || status=$?
exit $status
