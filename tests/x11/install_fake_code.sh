#!/usr/bin/env bash
# Lays the stand-in VS Code out as VS Code's Linux install directory:
#   DIR/code                        the executable
#   DIR/resources/app/product.json  naming it by "applicationName"
#   DIR/bin/code                    the command-line launcher
# Usage: install_fake_code.sh DIR [EXECUTABLE]   (EXECUTABLE defaults to $FAKE_CODE_EXE, the
# built fake-code program)
set -euo pipefail
if [ $# -lt 1 ] || [ -z "${2:-${FAKE_CODE_EXE:-}}" ]; then
  echo "usage: install_fake_code.sh DIR [EXECUTABLE]" >&2
  exit 2
fi
dir=$1
executable=${2:-$FAKE_CODE_EXE}
mkdir -p "$dir/resources/app" "$dir/bin"
cp "$executable" "$dir/code"
chmod 755 "$dir/code"
printf '{"applicationName":"code","nameShort":"Code"}\n' >"$dir/resources/app/product.json"
cat >"$dir/bin/code" <<'LAUNCHER'
#!/usr/bin/env sh
# Runs the application of the install directory above this script's real location.
bin=$(dirname "$(realpath "$0")")
exec "$(dirname "$bin")/code" "$@"
LAUNCHER
chmod 755 "$dir/bin/code"
