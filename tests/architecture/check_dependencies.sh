#!/usr/bin/env bash
# Checks the direction of the program's dependencies. The pure folders form a chain,
# text <- protocol <- model <- strip <- interaction, creation: each includes only the folders
# before it and the platform interfaces, and none includes the controller (app/), a Qt header or
# an X11/xcb, Wayland, GIO or D-Bus header; app/ and the ports in platform/ include no such header
# and no backend (backends/) either. windows/ (the accessibility written once over the window
# layer port) includes only the ports, and no such header. A backend includes none of the core's
# folders: what it needs from the core comes down to it as plain values through the ports. Then
# no pure library may leave a MenuController symbol undefined.
#   check_dependencies.sh SOURCE_DIR [LIBRARY.a ...]
set -u
source_dir="$1"
shift
libraries=()
for library in "$@"; do
  if [ ! -f "$library" ]; then
    echo "no library $library"
    exit 2
  fi
  libraries+=("$(realpath "$library")")
done
cd "$source_dir/src" || exit 2

# Every include line of the core as "folder/file:line", judged in one pass.
grep -HE '^[[:space:]]*#[[:space:]]*include' \
  text/* protocol/* model/* strip/* interaction/* creation/* app/* platform/*.h windows/* |
  awk '
    BEGIN {
      allowed["text"] = ""
      allowed["protocol"] = "text"
      allowed["model"] = "text protocol"
      allowed["strip"] = "text protocol model"
      allowed["interaction"] = "text protocol model strip"
      allowed["creation"] = "text protocol model strip"
      allowed["app"] = "text protocol model strip interaction creation"
      allowed["platform"] = ""
      allowed["windows"] = ""
    }
    {
      file = substr($0, 1, index($0, ":") - 1)
      line = substr($0, index($0, ":") + 1)
      split(file, parts, "/")
      dir = parts[1]
      if (line ~ /<(Q|qt|X11\/|xcb\/|wayland-|gio\/|glib|dbus\/)/) {
        print file ": toolkit header: " line
        broken++
        next
      }
      if (!match(line, /"[^"\/]+\//)) next
      target = substr(line, RSTART + 1, RLENGTH - 2)
      if (target == dir) next
      if (target == "platform") next
      if (target == "backends") {
        print file ": backend: " line
        broken++
        next
      }
      if (index(" " allowed[dir] " ", " " target " ") == 0) {
        print file ": " dir "/ may not include " target "/: " line
        broken++
      }
    }
    END { exit broken > 0 }
  '
failures=$?

# The backends, below the ports: no include of a core folder, nor of windows/ above the ports.
upward=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(text|protocol|model|strip|interaction|creation|app|windows)/' backends)
if [ -n "$upward" ]; then
  echo "$upward" | sed 's/^/backend includes the core: /'
  failures=1
fi

for library in "${libraries[@]}"; do
  undefined=$(nm -C --undefined-only "$library" 2>/dev/null | grep 'MenuController' | sort -u)
  if [ -n "$undefined" ]; then
    echo "$(basename "$library"): undefined reference to MenuController:"
    echo "$undefined" | head -5
    failures=1
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "dependency rules broken"
  exit 1
fi
echo "dependency rules hold"
