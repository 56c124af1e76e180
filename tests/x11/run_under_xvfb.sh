#!/usr/bin/env bash
# Runs a command on a fresh virtual X display managed by openbox, and stops both afterwards.
# Usage: run_under_xvfb.sh COMMAND [ARGUMENTS...]
# The command runs with DISPLAY set, in its own process group (whatever it leaves running is
# stopped too); its exit status is the script's. The display and openbox are those of
# tests/desktops/with_window_manager.sh (status 77: openbox is missing or did not come up).
exec "$(dirname "$0")/../desktops/with_window_manager.sh" openbox "$@"
