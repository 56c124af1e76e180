#!/usr/bin/env bash
# The Debian package: builds it with CPack from a build directory, unpacks it into a temporary
# root, checks its fields and files, validates the desktop entry and the manual page, and starts
# the unpacked program headless until it writes its first heartbeat.
# Usage: package_test.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zumi-package-XXXXXX")
program=
cleanup() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
debs=("$work"/out/zumistrip_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: not one package: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}

# The fields: the libraries the program links come from dpkg-shlibdeps.
[ "$(dpkg-deb -f "$deb" Package)" = zumistrip ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libxcb1 \
  libxcb-ewmh2 libxcb-icccm4 libuuid1 libicu72; do
  grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done
description=$(dpkg-deb -f "$deb" Description)
grep -q "VS Code" <<<"$description" || fail "description: $description"
[ "$(wc -l <<<"$description")" -gt 1 ] || fail "no long description"

# The files, and nothing else.
dpkg -x "$deb" "$work/root" || fail "dpkg -x"
(cd "$work/root" && find . -type f | sort) >"$work/files"
cat >"$work/expected" <<'LIST'
./usr/bin/zumistrip
./usr/share/applications/zumistrip.desktop
./usr/share/gnome-shell/extensions/zumistrip@zumistrip/extension-legacy.js
./usr/share/gnome-shell/extensions/zumistrip@zumistrip/extension-modules.js
./usr/share/gnome-shell/extensions/zumistrip@zumistrip/metadata.json
./usr/share/gnome-shell/extensions/zumistrip@zumistrip/org.zumistrip.Shell.xml
./usr/share/icons/hicolor/scalable/apps/zumistrip.svg
./usr/share/man/man1/zumistrip.1
./usr/share/zumistrip/choose-gnome-shell-extension-form
LIST
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files"
[ -x "$work/root/usr/bin/zumistrip" ] || fail "the program is not executable"

# The GNOME Shell extension: its entry file is chosen after unpacking, by postinst (and again when
# gnome-shell is upgraded), as the form the shell on this machine loads.
extension=$work/root/usr/share/gnome-shell/extensions/zumistrip@zumistrip
uuid=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["uuid"])' "$extension/metadata.json") ||
  fail "metadata.json is not JSON"
[ "$uuid" = zumistrip@zumistrip ] || fail "the extension's uuid is $uuid"
dpkg-deb -I "$deb" postinst | grep -q choose-gnome-shell-extension-form || fail "postinst"
dpkg-deb -I "$deb" triggers | grep -qx 'interest-noawait /usr/bin/gnome-shell' || fail "triggers"
sh "$work/root/usr/share/zumistrip/choose-gnome-shell-extension-form" "$extension" ||
  fail "choosing the extension's form"
form=modules
major=$(gnome-shell --version 2>/dev/null | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p') || true
if [ -n "$major" ] && [ "$major" -lt 45 ]; then form=legacy; fi
cmp -s "$extension/extension.js" "$extension/extension-$form.js" ||
  fail "extension.js is not the $form form for GNOME Shell ${major:-absent}"
if readelf -d "$work/root/usr/bin/zumistrip" | grep -Eq 'R(UN)?PATH'; then
  fail "the program keeps a library path: $(readelf -d "$work/root/usr/bin/zumistrip" | grep -E 'R(UN)?PATH')"
fi

# The desktop entry: valid (hints are advice, not faults), naming the installed program and icon.
entry=$work/root/usr/share/applications/zumistrip.desktop
if desktop-file-validate "$entry" 2>&1 | grep -E 'error|warning' >&2; then fail "desktop entry"; fi
grep -qx 'Exec=zumistrip' "$entry" || fail "Exec"
grep -qx 'Icon=zumistrip' "$entry" || fail "Icon"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$work/root/usr/share/icons/hicolor/scalable/apps/zumistrip.svg" ||
  fail "the icon is not SVG"

# The manual page renders without a warning.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/zumistrip.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"

# The unpacked program runs from its own files, without a display, until its first heartbeat.
mkdir -p "$work/storage" "$work/home"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  "$work/root/usr/bin/zumistrip" --storage "$work/storage" --standalone </dev/null >"$work/out.log" 2>&1 &
program=$!
for _ in $(seq 200); do
  if [ -s "$work/storage/.menubar-heartbeat.json" ] || ! kill -0 "$program" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -s "$work/storage/.menubar-heartbeat.json" ]; then
  python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$work/storage/.menubar-heartbeat.json" ||
    fail "the heartbeat is not JSON"
else
  fail "no heartbeat from the unpacked program"
  cat "$work/out.log" >&2
fi
kill "$program" 2>/dev/null
wait "$program"
status=$?
program=
[ "$status" -eq 0 ] || [ "$status" -eq 143 ] || fail "the program ended with status $status"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes; Depends: $depends"
