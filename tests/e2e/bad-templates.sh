#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bad-templates.sh: Ringwacht started with template files that are broken, special or links,
# one case a line of the table below. Each case says whether start-up shows an error box,
# what a pick into slot 1 then does (writes icon1.bmp, shows an error box, or is not tried),
# and what must hold afterwards: the valid template files byte for byte, the start-up steps
# after the templates run (mousescan written to Setup.ini), nothing made or replaced outside
# the program folder. Runs on the current display (with a window manager).
set -euo pipefail
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"

# case            start  pick     what icon1.bmp (and icon3.bmp) are
table='
broken            box    written  no bitmap at all
pipe              box    -        a named pipe
broken-and-pipe   box    -        no bitmap, and icon3.bmp a named pipe: one box names both
dangling-link     box    box      a link to nothing outside the folder
link-to-pipe      box    box      a link to a named pipe outside the folder
link-to-file      none   written  a link to a valid bitmap outside the folder
'

make_case() {
    rm -f "$app"/icon?.bmp "$app/zoom.bmp" "$app/Setup.ini" "$outside"/*
    printf '[settings]\r\nautomaximize=0\r\n' >"$app/Setup.ini"
    convert -size 16x16 xc:'#10a040' "BMP3:$app/icon2.bmp"
    convert -size 16x16 xc:'#2050c0' -type palette "BMP3:$app/icon3.bmp"
    convert -size 16x16 xc:'#c03020' "BMP3:$app/zoom.bmp"
    case "$1" in
    broken) echo "no bitmap at all" >"$app/icon1.bmp" ;;
    pipe) mkfifo "$app/icon1.bmp" ;;
    broken-and-pipe)
        echo "no bitmap at all" >"$app/icon1.bmp"
        rm "$app/icon3.bmp"
        mkfifo "$app/icon3.bmp"
        ;;
    dangling-link) ln -s "$outside/icon1.bmp" "$app/icon1.bmp" ;;
    link-to-pipe)
        mkfifo "$outside/icon1.bmp"
        ln -s "$outside/icon1.bmp" "$app/icon1.bmp"
        ;;
    link-to-file)
        convert -size 16x16 xc:'#808080' "BMP3:$outside/icon1.bmp"
        ln -s "$outside/icon1.bmp" "$app/icon1.bmp"
        ;;
    esac
    chmod a+rw "$app"/*.bmp "$app/Setup.ini" 2>/dev/null || true
}

holds_afterwards() {
    case "$1" in
    pipe) [ -p "$app/icon1.bmp" ] || fail "$1: icon1.bmp is no longer a pipe" ;;
    broken-and-pipe) [ -p "$app/icon3.bmp" ] || fail "$1: icon3.bmp is no longer a pipe" ;;
    dangling-link) link_holds icon1.bmp dangling ;;
    link-to-pipe) link_holds icon1.bmp pipe ;;
    link-to-file)
        link_holds icon1.bmp file
        [ "$(head -c 2 "$outside/icon1.bmp")" = BM ] || fail "$1: the target is no bitmap"
        ;;
    esac
}

# A pick into slot 1: its button, "Maak icoon", then a click on the capture view, which writes
# the template files, once the recapture after the window opened gave the loupe a grab to show.
pick_into_slot1() {
    local wid=$1 ox oy
    first_grab "$name"
    read -r ox oy < <(xwininfo -id "$wid" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
    for at in "15 243" "$((33 + 159 + 45)) $((232 + 16 + 12))" "600 400"; do
        read -r x y <<<"$at"
        xdotool mousemove $((ox + x)) $((oy + y))
        sleep 0.2
        xdotool click 1
        sleep 0.3
    done
}

while read -r name at_start pick what; do
    [ -n "$name" ] || continue
    make_case "$name"
    sums=$(cd "$app" && md5sum icon2.bmp zoom.bmp && { [ -p icon3.bmp ] || md5sum icon3.bmp; })
    before=$(stat -c %Y "$outside"/* 2>/dev/null || true)
    start
    [ "$at_start" = none ] || confirm_box "$name: $what"
    wid=$(main_window) || fail "$name: the main window did not open"
    no_box "$name: at start"
    grep -q "mousescan=10" "$app/Setup.ini" || fail "$name: start-up ended before its last steps"
    case "$pick" in
    written)
        old=$(md5sum <"$app/icon1.bmp" 2>/dev/null || true)
        pick_into_slot1 "$wid"
        for _ in $(seq 50); do
            [ "$(md5sum <"$app/icon1.bmp")" != "$old" ] && break
            sleep 0.1
        done
        if [ "$(head -c 2 "$app/icon1.bmp")" != BM ] || [ "$(md5sum <"$app/icon1.bmp")" = "$old" ]; then
            fail "$name: the pick did not write icon1.bmp"
        fi
        no_box "$name: after the pick"
        ;;
    box)
        pick_into_slot1 "$wid"
        confirm_box "$name: the pick's write is refused"
        no_box "$name: after the pick"
        ;;
    esac
    (cd "$app" && echo "$sums" | md5sum --quiet -c -) || fail "$name: valid template files changed"
    [ "$pick" = written ] || [ "$(stat -c %Y "$outside"/* 2>/dev/null || true)" = "$before" ] ||
        fail "$name: something outside the folder changed"
    holds_afterwards "$name"
    kill -0 "$pid" || fail "$name: Ringwacht ended"
    stop
    echo "ok: $name ($what)"
done <<<"$table"
