#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wine-session.sh <command...>
# Runs a command (e.g. ctest over Windows test programs) inside one Wine session: the
# prefix's server and its helper programs (services, the desktop) are started first, with
# their output going nowhere, and kept until the command ends. Otherwise the first test
# program would start them, they would inherit its output pipe and outlive it, and the test
# runner, waiting for the pipe to close, would see that test hang.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/ringwacht/wine}"
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
"$here/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1
status=0
"$@" || status=$?
/usr/lib/wine/wineserver -k 2>/dev/null || true
exit "$status"
