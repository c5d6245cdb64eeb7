#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bad-settings.sh: Ringwacht started with a Setup.ini that is no plain readable file of its
# own, one case a line of the table below. Each case says whether start-up shows an error box
# (at once: nothing hangs or reads without end; every later use of the file reports it again)
# and what must hold once the program has run:
# the user's file as it was, a special file still what it was, nothing made or replaced
# outside the program folder; a link to a regular file is read and written through. Runs on
# the current display (with a window manager).
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"

# case           start  what Setup.ini is
table='
pipe             box    a named pipe
endless-device   box    a link to /dev/zero
over-1-mib       box    a file one byte over 1 MiB
unreadable       box    a file the program may write but not read (mode 0200)
dangling-link    box    a link to nothing outside the folder
link-to-pipe     box    a link to a named pipe outside the folder
link-to-file     none   a link to a settings file outside the folder
'

write_settings() { printf '[settings]\r\nautomaximize=0\r\ngridresize=20\r\n' >"$1"; }
make_case() {
    rm -rf "$app/Setup.ini" "${outside:?}"/*
    case "$1" in
    pipe) mkfifo "$app/Setup.ini" ;;
    endless-device) ln -s /dev/zero "$app/Setup.ini" ;;
    over-1-mib)
        write_settings "$app/Setup.ini"
        truncate -s $((1024 * 1024 + 1)) "$app/Setup.ini"
        ;;
    unreadable)
        write_settings "$app/Setup.ini"
        [ ${#as_user[@]} -eq 0 ] || chown nobody "$app/Setup.ini"
        chmod 0200 "$app/Setup.ini"
        ;;
    dangling-link) ln -s "$outside/Setup.ini" "$app/Setup.ini" ;;
    link-to-pipe)
        mkfifo "$outside/Setup.ini"
        ln -s "$outside/Setup.ini" "$app/Setup.ini"
        ;;
    link-to-file)
        write_settings "$outside/Setup.ini"
        chmod a+rw "$outside/Setup.ini"
        ln -s "$outside/Setup.ini" "$app/Setup.ini"
        ;;
    esac
}

holds_afterwards() {
    case "$1" in
    pipe) [ -p "$app/Setup.ini" ] || fail "$1: no longer a pipe" ;;
    endless-device) [ "$(readlink "$app/Setup.ini")" = /dev/zero ] || fail "$1: the link changed" ;;
    over-1-mib | unreadable)
        if [ "$(stat -c %s "$app/Setup.ini")" != "$2" ] || [ "$(md5sum <"$app/Setup.ini")" != "$3" ]; then
            fail "$1: the user's file was written over"
        fi
        ;;
    dangling-link) link_holds Setup.ini dangling ;;
    link-to-pipe) link_holds Setup.ini pipe ;;
    link-to-file)
        link_holds Setup.ini file
        grep -q "gridresize=20" "$outside/Setup.ini" || fail "$1: the target was replaced"
        grep -q "mousescan=10" "$outside/Setup.ini" || fail "$1: the target was not written through"
        ;;
    esac
}

while read -r name at_start what; do
    [ -n "$name" ] || continue
    make_case "$name"
    size='' sum=''
    if [ -f "$app/Setup.ini" ] && [ ! -L "$app/Setup.ini" ]; then # never read a pipe or device
        size=$(stat -c %s "$app/Setup.ini")
        sum=$(md5sum <"$app/Setup.ini")
    fi
    if [ "$name" = unreadable ] && [ "$(id -u)" -eq 0 ] && [ ${#as_user[@]} -eq 0 ]; then
        echo "skipped: $name (root reads any file)"
        continue
    fi
    start
    [ "$at_start" = none ] || confirm_box "$name: $what"
    main_window >/dev/null || fail "$name: the main window did not open"
    if [ "$at_start" = none ]; then
        no_box "$name: at start"
    else
        # Every later use of the settings (the first grab's) reports the file again.
        dismiss_boxes 2
    fi
    kill -0 "$pid" || fail "$name: Ringwacht ended"
    stop
    holds_afterwards "$name" "$size" "$sum"
    echo "ok: $name ($what)"
done <<<"$table"
