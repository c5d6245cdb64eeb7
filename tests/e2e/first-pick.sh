#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# first-pick.sh: a newcomer's very first pick, on the current X display (a window manager
# running; the desktop's scale as XFT_DPI announced it). A picture with a red square is shown
# where the pick loupe first comes up (its place in the window's design), Ringwacht maximised
# over it grabs the screen, slot 1's "Maak icoon" starts the pick, and the pointer goes
# straight onto the square in one move and clicks. Slot 1's template must be that square: the
# loupe lets the pointer through to the view beneath it. At a fractional scale the start-up
# box that advises the browser's zoom is closed first.
set -euo pipefail
# shellcheck source=scripts/lib/x11-input.sh
source "$(dirname "$0")/../../scripts/lib/x11-input.sh"
# shellcheck source=scripts/lib/ringwacht-session.sh
source "$(dirname "$0")/../../scripts/lib/ringwacht-session.sh"
bin="${BUILD_DIR:?}"
begin_session
# The square's middle at (430, 165) on the screen: under the loupe's first place (400, 128 in
# the client area, which starts some 21 pixels down under the title bar).
convert -size 400x300 xc:'#f2efe9' -fill '#d02020' -draw 'rectangle 100,100 115,115' \
    "$work/picture.png"
display -geometry +322+36 "$work/picture.png" &
pids+=($!)
wait_for 20 xdotool search --onlyvisible --name 'picture.png' >/dev/null ||
    fail "the picture was not shown"
sleep 0.5
import -window root "$work/screen.png"
read -r sx sy < <(convert "$work/screen.png" txt:- |
    awk -F'[,: ]+' '/#D02020/ {print $1 + 7, $2 + 7; exit}')
[ -n "${sx:-}" ] || fail "the red square is not on the screen"
start_ringwacht maximised
box=$(xdotool search --onlyvisible --name '^Ringwacht$' | grep -v "^$wid$" | head -n1 || true)
if [ -n "$box" ]; then
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    sleep 1
    click_in "$wid" 15 19 # "Neem screenshot" once the box is gone
    sleep 2
fi
click_in "$wid" 15 243 # slot 1
sleep 0.3
click_in "$wid" 237 260 # "Maak icoon"
sleep 0.3
xdotool mousemove "$sx" "$sy"
sleep 0.3
shot loupe
xdotool click 1
sleep 1
[ "$(stat -c %s "$app/icon1.bmp" 2>/dev/null || echo 0)" -gt 0 ] ||
    fail "the first pick taught nothing"
centre=$(convert "$app/icon1.bmp" -crop 1x1+7+7 +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
[ "$centre" = "#D02020" ] || fail "the first pick taught $centre, not the red square"
echo "the first pick taught the square under the pointer"
