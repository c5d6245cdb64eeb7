#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for scripts that drive a window with real X input (sourced, not run).

# wait_for <seconds> <command...>: runs the command until it succeeds; 1 when time runs out.
wait_for() {
    local until=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -ge "$until" ] && return 1
        sleep 0.1
    done
}

# window_origin <window id>: "x y" of the window's client area on the screen.
window_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

# click_in <window id> <client x> <client y>: a left click at that point of the client area.
click_in() {
    local ox oy
    read -r ox oy < <(window_origin "$1")
    xdotool mousemove $((ox + $2)) $((oy + $3)) click 1
}
