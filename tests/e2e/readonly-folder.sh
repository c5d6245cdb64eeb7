#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# readonly-folder.sh: Ringwacht started from a program folder it cannot write shows the write
# error and keeps running. Runs on the current display (with a window manager).
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
chmod 0555 "$app"

start
# Start-up stops at its first settings write and shows the error before the window opens.
confirm_box "the settings cannot be written"
main_window >/dev/null || fail "the main window did not open after the error"
sleep 1
kill -0 "$pid" || fail "Ringwacht ended"
[ ! -e "$app/Setup.ini" ] || fail "Setup.ini was written"
echo "write error shown; window open and running"
