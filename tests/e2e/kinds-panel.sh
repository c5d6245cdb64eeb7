#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kinds-panel.sh: ten cache-icon kinds taught through the kinds panel, on the current X display
# (a window manager running, the desktop at scale 1). Debian's chromium shows a Leaflet page
# with markers of ten kinds (scripts/markers/kinds.html) that reports where it put each one;
# Ringwacht lies over it at the track bar's last step (6 m a pixel: 161 m is 27 pixels). Each
# kind is taught with one click on "Nieuw icoon" and one on a marker of the kind; a scan of
# the whole view must then ring every marker of every kind once. A kind switched off in the
# panel loses its rings, and a kind given 3,2 km gets dashed circles of 533 pixels (within
# 2 %) instead. tests/support/KindsCheck.cpp counts the circles by their centres. Screenshots
# stay in $OUT_DIR when it is set.
set -euo pipefail
# shellcheck source=scripts/lib/x11-input.sh
source "$(dirname "$0")/../../scripts/lib/x11-input.sh"
# shellcheck source=scripts/lib/ringwacht-session.sh
source "$(dirname "$0")/../../scripts/lib/ringwacht-session.sh"
bin="${BUILD_DIR:?}"
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
begin_session

# The page, served with the server that takes its report.
mkdir -p "$work/page" "$work/truth"
cp "$scripts/markers/kinds.html" "$work/page/index.html"
cp "$scripts/accuracy/designs.js" /usr/share/javascript/leaflet/leaflet.js \
    /usr/share/javascript/leaflet/leaflet.css "$work/page/"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$scripts/accuracy/serve.py" "$work/page" "$port" "$work/truth" &
pids+=($!)
start_browser "http://127.0.0.1:$port/index.html" 1 "$screen_w" "$screen_h"
markers="$work/truth/kinds.txt"
wait_for 60 test -s "$markers" || { tail -20 "$work/browser.log"; fail "the page did not report"; }
sleep 1
cp "$markers" "$out/markers.txt"
shot 1-page
read -r px py < <("$bin/tests/ring_check" origin "$out/1-page.png") ||
    fail "the page is not on the screen"
export PAGE_ORIGIN="$px $py"
echo "page at $px, $py: $(($(wc -l <"$markers") - 1)) markers of 10 kinds"

start_ringwacht 1800 1150 60 20
click() { click_in "$wid" "$@"; }
xdotool mousemove 5 5
# The track bar's last step: below its handle, twice.
click 15 208
sleep 0.3
click 15 208
sleep 0.5

# A marker of the kind well inside the view: "x y" on the screen.
marker_of() {
    awk -v k="$1" -v px="$px" -v py="$py" -v x0="${view[0]}" -v y0="${view[1]}" \
        -v w="${view[2]}" -v h="${view[3]}" '
        $1 == k { x = int(px + $2); y = int(py + $3)
                  if (x > x0 + 40 && x < x0 + w - 40 && y > y0 + 40 && y < y0 + h - 40) {
                      print x, y; exit } }' "$markers"
}
# The kinds panel lies at (33, 8) of the client area, as high as its rows (62 pixels each, at
# least three) and the window allow; "Nieuw icoon" 17 pixels above its bottom, a row's box
# and radius field at fixed places in it.
panel_height() {
    local rows=$(($1 > 3 ? $1 : 3)) height
    height=$((98 + rows * 62))
    echo $((height < ch - 16 ? height : ch - 16))
}
row_box() { echo 172 $((101 + 62 * $1)); }
row_radius() { echo 333 $((98 + 62 * $1)); }

click 15 49 # the kinds panel
sleep 0.5
shot 2-panel
for kind in $(seq 0 9); do
    read -r mx my < <(marker_of "$kind") || fail "no marker of kind $kind in the view"
    click 103 $(($(panel_height "$kind") - 17)) # "Nieuw icoon"
    sleep 0.4
    xdotool mousemove $((mx - 3)) $((my - 2))
    sleep 0.2
    xdotool mousemove "$mx" "$my"
    sleep 0.3
    [ "$kind" != 0 ] || shot 3-loupe
    xdotool click 1
    sleep 1
done
xdotool mousemove 5 5
sleep 0.5
shot 4-ten-kinds
for n in $(seq 1 10); do
    [ "$(stat -c %s "$app/icon$n.bmp" 2>/dev/null || echo 0)" -gt 0 ] || fail "kind $n was not taught"
    grep -q "^icon$n=1" "$app/Setup.ini" || fail "kind $n is not searched"
done
[ ! -e "$app/icon11.bmp" ] || fail "an eleventh kind was taught"
echo "ten kinds taught through the panel"

# The panel closed, a scan of the whole view.
click 15 49
click 15 407
click 15 435
sleep 3
xdotool mousemove 5 5
sleep 0.5
shot 5-scanned
all=0,1,2,3,4,5,6,7,8,9
"$bin/tests/kinds_check" "$out/5-scanned.png" "$markers" "${view[@]}" 27 "$all" - ||
    fail "the rings of the ten kinds"

# Kind 5 (the fifth row) switched off: its rings go with the scan that follows.
click 15 49
sleep 0.5
read -r bx by < <(row_box 4)
click "$bx" "$by"
sleep 0.5
shot 6-switched-off
click 15 49
sleep 2
xdotool mousemove 5 5
sleep 0.5
shot 7-without-kind-5
grep -q "^icon5=0" "$app/Setup.ini" || fail "kind 5's flag was not written"
"$bin/tests/kinds_check" "$out/7-without-kind-5.png" "$markers" "${view[@]}" 27 \
    0,1,2,3,5,6,7,8,9 4 || fail "the rings with kind 5 switched off"

# Kind 8 given 3,2 km: dashed circles of 3200 m / 6 m a pixel = 533 pixels.
click 15 49
sleep 0.5
read -r rx ry < <(row_radius 7)
click "$rx" "$ry"
xdotool key ctrl+a
xdotool type --delay 50 "3,2 km"
xdotool key Return
sleep 0.5
shot 8-radius
click 15 49
sleep 2
xdotool mousemove 5 5
sleep 0.5
shot 9-dashed
grep -q "^radius8=3200" "$app/Setup.ini" || fail "kind 8's radius was not written"
"$bin/tests/kinds_check" "$out/9-dashed.png" "$markers" "${view[@]}" 27 0,1,2,3,5,6,8,9 4 \
    7 533 || fail "the dashed circles of kind 8"
echo "every kind ringed once; a kind switched off none; 3,2 km dashed at its radius"
