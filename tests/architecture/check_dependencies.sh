#!/usr/bin/env bash
# Checks the direction of the program's dependencies. The pure folders form a chain,
# text <- protocol <- model <- strip <- interaction, creation: each includes only the folders
# before it and the platform interfaces, and none includes the controller (app/), a Qt header or
# an X11/xcb header; the core (the pure folders, app/ and the interfaces in platform/) includes
# no Qt, X11 or xcb header and no platform implementation. Then no pure library may leave a
# MenuController symbol undefined.
#   check_dependencies.sh SOURCE_DIR [LIBRARY.a ...]
set -u
src="$1/src"
shift
failures=0

fail() {
  echo "$1"
  failures=$((failures + 1))
}

# The folders a pure folder may include besides itself and the platform interfaces.
declare -A allowed=(
  [text]=""
  [protocol]="text"
  [model]="text protocol"
  [strip]="text protocol model"
  [interaction]="text protocol model strip"
  [creation]="text protocol model strip"
)

# The project's own folders named by an include line, and toolkit headers, in every file of `dir`.
check_folder() {
  local dir="$1" permitted="$2" file line target
  for file in "$src/$dir"/*.h "$src/$dir"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      case "$line" in
        *'<Q'* | *'<qt'* | *'<X11/'* | *'<xcb/'*)
          fail "${file#"$src"/}: toolkit header: $line" ;;
      esac
      target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"/]*\)\/.*".*/\1/p' <<<"$line")
      [ -n "$target" ] || continue
      [ "$target" = "$dir" ] && continue
      if [ "$target" = platform ]; then
        if grep -Eq '"platform/(posix|qt|x11|linux|wayland)/' <<<"$line"; then
          fail "${file#"$src"/}: platform implementation: $line"
        fi
        continue
      fi
      case " $permitted " in
        *" $target "*) ;;
        *) fail "${file#"$src"/}: $dir/ may not include $target/: $line" ;;
      esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file")
  done
}

for dir in "${!allowed[@]}"; do
  check_folder "$dir" "${allowed[$dir]}"
done
check_folder app "text protocol model strip interaction creation"
check_folder platform ""

for library in "$@"; do
  if nm -C --undefined-only "$library" 2>/dev/null | grep -q 'MenuController'; then
    fail "$(basename "$library"): undefined reference to MenuController:"
    nm -C --undefined-only "$library" | grep 'MenuController' | sort -u | head -5
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures dependency rule(s) broken"
  exit 1
fi
echo "dependency rules hold"
