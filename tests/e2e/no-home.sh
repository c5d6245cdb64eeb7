#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# no-home.sh: an installed Ringwacht started without an absolute home (HOME unset, a relative
# XDG_DATA_HOME) says on the standard error and in an error box which variable to set, and
# once the box is confirmed ends with failure, without its window and without having made or
# written anything: not beside the program, not in the current folder (where the relative
# value points), not at the root. Runs on the current display (with a window manager).
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"

# Laid out as installed: bin/ringwacht with the desktop entry in share/applications/.
mkdir -p "$app/usr/bin" "$app/usr/share/applications"
mv "$app/ringwacht" "$app/usr/bin/"
touch "$app/usr/share/applications/nl.ringwacht.Ringwacht.desktop"
layout=$(cd "$app" && find . | sort)
root_before=$(ls -A /)

# The environment is cleared after the switch to nobody, which sets a HOME of its own.
(cd "$outside" && exec "${as_user[@]}" env -u HOME XDG_DATA_HOME=share QT_QPA_PLATFORM=xcb \
    "$app/usr/bin/ringwacht" 2>"$outside/stderr") &
pid=$!
confirm_box "no home"
status=0
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || fail "Ringwacht did not end after the box"
wait "$pid" || status=$?
pid=
[ "$status" = 1 ] || fail "Ringwacht ended with status $status, not 1"
said='HOME is not set and XDG_DATA_HOME ("share") is not an absolute path. Set HOME or'
said+=' XDG_DATA_HOME to an absolute folder.'
grep -qF "$said" "$outside/stderr" ||
    fail "the standard error does not name what to set: $(cat "$outside/stderr")"
[ "$(cd "$app" && find . | sort)" = "$layout" ] || fail "files made beside the program"
[ "$(ls -A "$outside")" = stderr ] || fail "files made in the current folder: $(ls -A "$outside")"
[ "$(ls -A /)" = "$root_before" ] || fail "files made at the root"
echo "no home: said so, wrote nothing, ended with 1"
