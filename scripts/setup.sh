#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, and nothing more.
# Usage: scripts/setup.sh [PURPOSE...]   (default: run)
#   run      building and running the program (scripts/run.sh)
#   package  that, and building the Debian package (scripts/package.sh)
#   demo     that, and a virtual display with screenshots (scripts/demo.sh)
#   bench    that, and Google Benchmark (scripts/bench.sh)
#   fuzz     that, and clang with libFuzzer (scripts/fuzz.sh)
#   test     everything the tests use, the test user included (scripts/test.sh)
#   list     prints the packages of the purposes that follow, installs nothing
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi

# Building and running: compiler and build tools, the libraries the program links (Qt 6, whose
# libqt6gui6 brings the X11 and offscreen platforms; xcb with EWMH and ICCCM, ICU, libuuid, GIO,
# libwayland with wayland-scanner), and fonts (Droid Sans Fallback is the one with "＋").
run=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libicu-dev uuid-dev libglib2.0-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev
  libwayland-dev libwayland-bin
  fonts-dejavu-core fonts-droid-fallback
)
# CPack's Debian generator: dpkg-shlibdeps finds the libraries' packages, file finds the binaries.
package=(dpkg-dev file)
# The demo without a display: Xvfb with openbox (xprop sees it come up), ImageMagick's import
# for the screenshots.
demo=(xvfb xauth openbox x11-utils imagemagick python3)
bench=(libbenchmark-dev)
fuzz=(clang libclang-rt-14-dev)

# What the tests add. Each group names what it is for; a new desktop test adds its own group.
test=(
  # Unit and scenario tests, the formatting check, a compiler cache for rebuilds.
  googletest libgtest-dev libgmock-dev clang-format ccache
  # The X11 tests and e2e tests: a virtual display, a window manager, clicks, screenshots, and
  # the tools that read the window manager's state back.
  xvfb xauth openbox xdotool imagemagick x11-utils wmctrl python3
  # The desktop's animation switch is read through GSettings: its schema.
  gsettings-desktop-schemas
  # Desktop notices: a private session bus (dbus-run-session, dbus-monitor) and a notification
  # server (dunst, driven by dunstctl).
  dbus dunst
  # The global shortcut's desktop test: a stand-in desktop portal on the private bus, written
  # with the system Python's D-Bus and GLib bindings.
  python3-dbus python3-gi
  # The window managers of the desktop matrix (scripts/desktops.sh); marco needs MATE's schemas.
  xfwm4 kwin-x11 mutter metacity marco mate-settings-daemon-common i3-wm fluxbox icewm awesome fvwm
  # Native Wayland: a headless sway with XWayland; grim takes the screenshots, wtype types keys
  # through the compositor, the stand-in VS Code runs on Qt's wayland platform.
  sway grim wtype xwayland qt6-wayland
  # GNOME: the shell extension is loaded by gjs and tried in a headless gnome-shell (Wayland with
  # XWayland, and on X11) in its desktop tests.
  gnome-shell gjs
  # KDE Plasma: the KWin window layer's desktop test runs a virtual kwin_wayland with XWayland.
  kwin-wayland
  # Checking the Debian package: the desktop entry, the manual page, the binary's libraries.
  desktop-file-utils man-db binutils
  # The benchmarks build with the tests; the fuzz targets' compiler.
  "${bench[@]}" "${fuzz[@]}"
)

purposes=("$@")
if ((${#purposes[@]} == 0)); then purposes=(run); fi
listing=false
wanted=()
for purpose in "${purposes[@]}"; do
  case $purpose in
    list) listing=true ;;
    run) wanted+=("${run[@]}") ;;
    package) wanted+=("${run[@]}" "${package[@]}") ;;
    demo) wanted+=("${run[@]}" "${demo[@]}") ;;
    bench) wanted+=("${run[@]}" "${bench[@]}") ;;
    fuzz) wanted+=("${run[@]}" "${fuzz[@]}") ;;
    test) wanted+=("${run[@]}" "${package[@]}" "${test[@]}") ;;
    *)
      echo "setup.sh: unknown purpose $purpose (run, package, demo, bench, fuzz, test, list)" >&2
      exit 2
      ;;
  esac
done
if ((${#wanted[@]} == 0)); then wanted=("${run[@]}"); fi
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | sort -u)
if $listing; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# sway refuses to run as root: the Wayland desktop tests run as this unprivileged user.
if printf '%s\n' "${purposes[@]}" | grep -qx test && ! id zumitest >/dev/null 2>&1; then
  $SUDO useradd --system --create-home --shell /usr/sbin/nologin zumitest
fi
