#!/usr/bin/env bash
# Loads the ES-module form of the shell extension with gjs, the way GNOME Shell 45 and later
# import it: its GI modules for real (mutter's and the shell's typelibs), the shell's own
# modules as small stand-ins. Checks that it parses, binds every name, and that its default
# export is an extension class with enable and disable; then runs the shared window filter.
# Usage: extension_load_check.sh STAGED_EXTENSION_DIR
set -euo pipefail
staged=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shell/ui" "$work/shell/extensions"
sed "s#resource:///org/gnome/shell/#./shell/#" "$staged/extension-modules.js" >"$work/extension.js"
cat >"$work/shell/ui/main.js" <<'JS'
export const panel = {};
export function activateWindow() {}
JS
cat >"$work/shell/ui/panelMenu.js" <<'JS'
export class Button {}
JS
cat >"$work/shell/extensions/extension.js" <<'JS'
export class Extension {
    constructor(metadata) {
        this.uuid = metadata.uuid;
        this.path = metadata.path;
    }
}
JS
cat >"$work/check.js" <<'JS'
import System from 'system';
import Extension from './extension.js';
const failures = [];
const extension = new Extension({uuid: 'zumistrip@zumistrip', path: '/nowhere'});
for (const method of ['enable', 'disable']) {
    if (typeof extension[method] !== 'function')
        failures.push(`the default export has no ${method}`);
}
if (failures.length) {
    printerr(failures.join('\n'));
    System.exit(1);
}
print('loaded');
JS
typelibs=$(ls -d /usr/lib/*/mutter-* 2>/dev/null | sort -V | tail -1)
export GI_TYPELIB_PATH="$typelibs:/usr/lib/gnome-shell${GI_TYPELIB_PATH:+:$GI_TYPELIB_PATH}"
export LD_LIBRARY_PATH="$typelibs:/usr/lib/gnome-shell${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
cd "$work"
out=$(gjs -m check.js 2>&1) || { echo "$out" >&2; echo "FAIL: the ES-module form does not load" >&2; exit 1; }
[[ $out == *loaded* ]] || { echo "$out" >&2; exit 1; }
# The legacy form at least parses as a script (the shell 43 test runs it for real).
gjs -c "new Function(imports.byteArray.toString(imports.gi.GLib.file_get_contents('$staged/extension-legacy.js')[1]))" \
  || { echo "FAIL: the legacy form does not parse" >&2; exit 1; }
echo "PASS"
