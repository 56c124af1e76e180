#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Zumistrip need.
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libicu-dev uuid-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins
  libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev
  xvfb xauth openbox xdotool imagemagick x11-utils wmctrl
  fonts-dejavu-core fonts-droid-fallback python3 clang libclang-rt-14-dev
)
# Desktop notices: a private session bus (dbus-run-session, dbus-monitor) and a notification
# server (dunst, driven by dunstctl) for their desktop test.
packages+=(dbus dunst)
# The global shortcut's desktop test: a stand-in desktop portal on the private bus, written with
# the system Python's D-Bus and GLib bindings.
packages+=(python3-dbus python3-gi)
# The window managers of the desktop matrix (scripts/desktops.sh); marco needs MATE's schemas.
packages+=(xfwm4 kwin-x11 mutter metacity marco mate-settings-daemon-common i3-wm fluxbox icewm awesome fvwm)
# Building and checking the Debian package (scripts/package.sh).
packages+=(dpkg-dev desktop-file-utils man-db binutils)
# The desktop's animation switch is read through GSettings; its schema for the tests.
packages+=(libglib2.0-dev gsettings-desktop-schemas)
# Native Wayland: the window layer over the compositor's toplevel protocol (libwayland, glue from
# wayland-scanner) and its desktop tests under a headless sway with XWayland (grim takes the
# screenshots, the stand-in VS Code runs on Qt's wayland platform).
packages+=(libwayland-dev libwayland-bin sway grim xwayland qt6-wayland)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# sway refuses to run as root: the Wayland desktop tests run as this unprivileged user.
if ! id zumitest >/dev/null 2>&1; then
  $SUDO useradd --system --create-home --shell /usr/sbin/nologin zumitest
fi
