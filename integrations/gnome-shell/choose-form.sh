#!/bin/sh
# Makes extension.js of the installed shell extension in DIR the form the installed GNOME Shell
# loads: the legacy form for 43 and 44, the ES module for 45 and later (and when no shell is
# installed, or its version cannot be told).
set -e
dir=$1
form=modules
major=$(gnome-shell --version 2>/dev/null | sed -n 's/^GNOME Shell \([0-9][0-9]*\).*/\1/p') || true
if [ -n "$major" ] && [ "$major" -lt 45 ]; then form=legacy; fi
cp "$dir/extension-$form.js" "$dir/extension.js.new"
mv "$dir/extension.js.new" "$dir/extension.js"
