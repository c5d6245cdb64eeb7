#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# session.sh: what the end-to-end scripts share, sourced by them: Ringwacht started from a
# program folder of its own ($app) on the current display (with a window manager), its error
# box confirmed, its main window awaited. As root the program runs as the user nobody, so
# that file modes count; the folder is then given to nobody.
# $outside is a folder beside it, where the cases' links point.
app=$(mktemp -d)
outside=$(mktemp -d)
pid=
trap 'kill $pid 2>/dev/null || true; rm -rf "$app" "$outside"' EXIT
cp "${BUILD_DIR:?}/src/ringwacht" "$app/"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(runuser -u nobody --)
    chown nobody "$app" "$outside"
fi

fail() {
    echo "FAILED: $*"
    exit 1
}
width_of() { xwininfo -id "$1" | awk '/Width:/ {print $2}'; }
# After a case whose file <name> in $app is a link to $outside/<name> of kind "dangling" or
# "pipe": the link is still there and nothing was made or replaced where it points.
link_holds() {
    local name=$1 kind=$2
    [ -L "$app/$name" ] || fail "$name: the link was replaced"
    case "$kind" in
    dangling) [ ! -e "$outside/$name" ] || fail "$name: the link's target was created" ;;
    pipe) [ -p "$outside/$name" ] || fail "$name: the pipe outside was replaced" ;;
    esac
}

# The error boxes shown: small windows titled Ringwacht.
boxes() {
    local wid
    for wid in $(xdotool search --onlyvisible --name '^Ringwacht$' 2>/dev/null || true); do
        (($(width_of "$wid") < 800)) && echo "$wid"
    done
    return 0
}
# Waits for the error box and confirms it with Return.
confirm_box() {
    local box=
    for _ in $(seq 100); do
        box=$(boxes | head -n1)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no error box: $1"
    xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
}
# Confirms every error box that comes within `seconds`.
dismiss_boxes() {
    local box
    for _ in $(seq $(($1 * 10))); do
        box=$(boxes | head -n1)
        if [ -n "$box" ]; then
            xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
        fi
        sleep 0.1
    done
}
# No error box is shown, a moment after the last step.
no_box() {
    sleep 0.5
    [ -z "$(boxes)" ] || fail "an error box too many: $1"
}
main_window() {
    local wid
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --name '^Ringwacht$' | head -n1 || true)
        if [ -n "$wid" ] && (($(width_of "$wid") >= 800)); then
            echo "$wid"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Waits for the first grab: the pick loupe and the pointer scan act only after it. It reads the
# scale bar setting, which writes the key to a Setup.ini that lacks it.
first_grab() {
    for _ in $(seq 100); do
        grep -q "^scalebar=" "$app/Setup.ini" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "no first grab: $1"
}
start() {
    QT_QPA_PLATFORM=xcb HOME=/tmp "${as_user[@]}" "$app/ringwacht" 2>/dev/null &
    pid=$!
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
