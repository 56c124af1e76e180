#!/usr/bin/env bash
# Runs COMMAND... in a headless sway with XWayland, on a private XDG_RUNTIME_DIR; exports
# WAYLAND_DISPLAY, DISPLAY and SWAYSOCK to it. sway refuses to run as root, so under root the
# whole run moves to the unprivileged test user (scripts/setup.sh creates "zumitest").
# Usage: run_under_sway.sh COMMAND...
set -euo pipefail
if [[ $(id -u) -eq 0 ]]; then
  user=${ZUMI_TEST_USER:-zumitest}
  if ! id "$user" >/dev/null 2>&1; then
    echo "run_under_sway.sh: no user $user; scripts/setup.sh creates it" >&2
    exit 1
  fi
  # The X socket directory, as the X servers of other tests expect it.
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
  home=$(getent passwd "$user" | cut -d: -f6)
  [[ -d $home ]] || home=/tmp
  # The test user runs the build's programs and writes the screenshots. When it cannot read the
  # trees (a checkout under /root), the files the tests use are staged in a copy it can read.
  build=${ZUMI_BUILD_DIR:-}
  source=${ZUMI_SOURCE_DIR:-}
  artifacts=${ZUMI_E2E_ARTIFACTS:-}
  stage=
  if [[ -n $build && -n $source ]] &&
    ! runuser -u "$user" -- test -x "$build/zumistrip" -a -r "$source/tests/wayland/sway_test.py" \
      -a -r "$source/tests/desktoptest/harness.py"; then
    stage=$(mktemp -d /tmp/zumi-sway-stage.XXXXXX)
    for file in zumistrip catalog-sim tools/fake-code/fake-code tests/wayland/wayland-click; do
      install -D -m 755 "$build/$file" "$stage/build/$file"
    done
    for file in tests/x11/install_fake_code.sh tests/wayland/sway_test.py \
      tests/wayland/run_under_sway.sh; do
      install -D -m 755 "$source/$file" "$stage/source/$file"
    done
    install -D -m 644 "$source/tests/desktoptest/harness.py" \
      "$stage/source/tests/desktoptest/harness.py"
    arguments=()
    for argument in "$@"; do arguments+=("${argument/#$source\//$stage/source/}"); done
    set -- "${arguments[@]}"
    export ZUMI_BUILD_DIR=$stage/build ZUMI_SOURCE_DIR=$stage/source
    [[ -n $artifacts ]] && export ZUMI_E2E_ARTIFACTS=$stage/artifacts
    chmod 755 "$stage"
  fi
  if [[ -n ${ZUMI_E2E_ARTIFACTS:-} ]]; then
    mkdir -p "$ZUMI_E2E_ARTIFACTS" && chown "$user" "$ZUMI_E2E_ARTIFACTS"
  fi
  if [[ -z $stage ]]; then
    exec runuser -u "$user" -- env HOME="$home" "$0" "$@"
  fi
  status=0
  runuser -u "$user" -- env HOME="$home" "$stage/source/tests/wayland/run_under_sway.sh" "$@" ||
    status=$?
  if [[ -n $artifacts ]]; then mkdir -p "$artifacts" && cp -r "$stage/artifacts/." "$artifacts/"; fi
  rm -rf "$stage"
  exit $status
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
