#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# live-map.sh
# "Volg de kaart" over a real Leaflet map in Debian's chromium, on the current X display (a
# window manager running, with or without a compositor): scripts/markers/leaflet-live.html,
# the map as large as the screen, cache markers of three kinds at whole CSS pixels. Ringwacht
# is taught one kind off its own view, the live mode is turned on (and the kind taught again
# through the icon panel over the view, which keeps its clicks), and then the map is dragged
# and zoomed through Ringwacht's view with real X input. After each move the page reports its
# markers' new places; within a second every marker of the taught kind inside the view must
# have its ring there, and no ring may be left at a place a marker left. A zoom must bring
# rings at the scale bar's new scale. Screenshots stay in $OUT_DIR when it is set.
# With BROWSER_WINDOW=kiosk the browser is full screen (as after F11): the window manager
# stacks it above every window once it has the focus, and Ringwacht must stay over it all the
# same, through every drag and zoom. With RINGWACHT_WINDOW=maximised Ringwacht starts as it
# does by default (automaximize=1, the camera pressed) instead of as a window inside the map.
# With OWN_POINT=1 an own point is placed first (the view's menu, "Eigen punt hier") on a spot
# of the map no marker lies near; after every move its dot must lie within 3 pixels of where
# the page says that spot went (each check prints how far off it is).
set -euo pipefail
# shellcheck source=scripts/lib/x11-input.sh
source "$(dirname "$0")/../../scripts/lib/x11-input.sh"
# shellcheck source=scripts/lib/ringwacht-session.sh
source "$(dirname "$0")/../../scripts/lib/ringwacht-session.sh"
bin="${BUILD_DIR:?}"
here=$(dirname "$0")/../../scripts/markers
begin_session

# A wallpaper published as desktops do: under a compositor the browser's window is
# translucent (an ARGB visual), and what lies beneath it must be known to compose it.
QT_QPA_PLATFORM=xcb "$bin/tests/support/root_picture" '#3060a0' >"$work/root.log" 2>&1 &
pids+=($!)
wait_for 10 grep -q ready "$work/root.log" || fail "no root picture"

mkdir -p "$work/page" "$work/sample"
cp "$here/leaflet-live.html" "$work/page/index.html"
cp "$here/markers.js" /usr/share/javascript/leaflet/leaflet.js \
    /usr/share/javascript/leaflet/leaflet.css "$work/page/"
QT_QPA_PLATFORM=offscreen "$bin/tools/ringwacht-samplemap" "$work/sample" 1600 1000 4 0 2>/dev/null
cp "$work/sample/map.png" "$work/page/"
url="file://$work/page/index.html?seed=5&width=$screen_w&height=$screen_h"
start_browser "$url" 1 "$screen_w" "$screen_h" --disable-gpu --allow-file-access-from-files \
    --enable-logging=stderr --log-level=0

# The page's report: markers.txt from the console's last one, once its count is past $1.
report_past() {
    local t n
    t=$(grep -o '"markers [0-9]* [0-9.]* [^"]* end"' "$work/browser.log" | tail -n1 | tr -d '"')
    n=$(awk '{print $2}' <<<"$t")
    [ -n "$n" ] && [ "$n" -gt "$1" ] || return 1
    sed -e 's/^markers [0-9]* [0-9.]* //' -e 's/ end$//' <<<"$t" | tr ';' '\n' >"$work/markers.txt"
    echo "$n" >"$work/count"
    awk '{print $3}' <<<"$t" >"$work/zoom"
}
wait_for 60 report_past 0 || { tail -20 "$work/browser.log"; fail "the page did not report"; }

# The own point's spot on the screen now ("x y"), from the page's last report: the spot
# spot_x, spot_y of the first view, carried as the page's top left spot at load went.
own_spot() {
    local line
    line=$(grep -o "\"origin $(cat "$work/count") [-0-9.]* [-0-9.]* end\"" "$work/browser.log" |
        tail -n1 | tr -d '"')
    [ -n "$line" ] || fail "the page did not tell where its first view went"
    awk -v zoom="$(cat "$work/zoom")" -v sx="$spot_x" -v sy="$spot_y" -v page="$PAGE_ORIGIN" \
        '{ split(page, p, " "); k = 2 ^ (zoom - 16)
           printf "%.3f %.3f\n", p[1] + $3 + k * sx, p[2] + $4 + k * sy }' <<<"$line"
}

# check_own_point <shot name>: the own point's dot within 3 pixels of its spot (OWN_POINT=1).
check_own_point() {
    [ "${OWN_POINT:-0}" = 1 ] || return 0
    local wx wy gx gy off
    read -r wx wy < <(own_spot)
    read -r gx gy < <("$bin/tests/ring_check" dot "$out/$1.png" "$wx" "$wy") ||
        fail "$1: no own point within 8 pixels of its spot at $wx, $wy"
    off=$(awk -v a="$gx" -v b="$gy" -v c="$wx" -v d="$wy" \
        'BEGIN { printf "%.2f", sqrt((a - c) ^ 2 + (b - d) ^ 2) }')
    echo "$1: the own point at $gx, $gy, its spot at $wx, $wy: $off pixels off"
    echo "$1 $off" >>"$out/own-point.txt"
    awk -v off="$off" 'BEGIN { exit !(off <= 3) }' || fail "$1: the own point is $off pixels off"
}
sleep 1
shot 1-page
PAGE_ORIGIN=$("$bin/tests/ring_check" origin "$out/1-page.png") || fail "the page is not shown"
export PAGE_ORIGIN

if [ "${RINGWACHT_WINDOW:-window}" = maximised ]; then
    start_ringwacht maximised
else
    start_ringwacht 1100 760 300 150
fi
click() { click_in "$wid" "$@"; }

# Teach slot 1 a marker of kind 0 off the view.
shot 2-over-the-page
read -r px py < <("$bin/tests/ring_check" locate "$out/2-over-the-page.png" "$work/markers.txt" \
    1 "${view[@]}" 0) || fail "no marker of kind 0 in the view"
teach_slot1 "$px" "$py"

# 161 m in screen pixels at the page's latitude and a zoom level (Web Mercator): the rings
# come from the scale bar, read off the page's bottom left corner outside the view.
ring_at() { echo "161 / (40075016.686 * c(52.09 * a(1) / 45) / e(l(2) * ($1 + 8)))" | bc -l; }
radius=$(ring_at "$(cat "$work/zoom")")

# "Volg de kaart" on: the rings come without a scan being asked for.
xdotool mousemove 5 5
click 15 329
sleep 1.5
grep -q '^live=1' "$app/Setup.ini" || fail "live=1 not written"
shot 3-live
"$bin/tests/ring_check" check "$out/3-live.png" "$work/markers.txt" 1 "${view[@]}" 0 "$radius" ||
    fail "rings once live"

# While live the icon panel over the view takes its own clicks: slot 1 taught again.
rm "$app/icon1.bmp"
teach_slot1 "$px" "$py" 3-live-teaching

cx=$((view[0] + view[2] / 2)) cy=$((view[1] + view[3] / 2))
if [ "${OWN_POINT:-0}" = 1 ]; then
    # Off for a moment, so that the view takes the mouse and its menu comes: the own point on
    # a spot near the middle with no marker within 24 pixels, which the drags and the zoom
    # below keep in the view.
    click 15 329
    sleep 0.5
    read -r sx sy < <(awk -v page="$PAGE_ORIGIN" -v cx="$cx" -v cy="$cy" '
        { split(page, p, " "); mx[NR] = p[1] + $2 + 8; my[NR] = p[2] + $3 + 8 }
        END { for (r = 0; r <= 100; r += 4)
                  for (a = 0; a < 360; a += 15) {
                      x = int(cx - 40 + r * cos(a * 3.14159 / 180))
                      y = int(cy - 30 + r * sin(a * 3.14159 / 180))
                      free = 1
                      for (i in mx)
                          if ((mx[i] - x) ^ 2 + (my[i] - y) ^ 2 < 24 ^ 2) free = 0
                      if (free) { print x, y; exit }
                  }
              exit 1 }' "$work/markers.txt") || fail "no spot free of markers near the middle"
    xdotool mousemove "$sx" "$sy" click 3
    sleep 0.5
    xdotool key Down Return
    sleep 0.5
    # The spot in the first view's CSS pixels (the map has not moved yet): the middle of the
    # pixel clicked.
    spot_x=0 spot_y=0
    read -r ax ay < <(own_spot)
    spot_x=$(echo "$sx + 0.5 - $ax" | bc -l) spot_y=$(echo "$sy + 0.5 - $ay" | bc -l)
    shot 3-own-point
    check_own_point 3-own-point
    click 15 329
    sleep 1.5
    grep -q '^live=1' "$app/Setup.ini" || fail "live=1 not written again"
    shot 3-own-point-live
    check_own_point 3-own-point-live
fi

# Ringwacht above the browser in the window manager's stacking order (bottom to top).
on_top() {
    local browser id i=0 ri=-1 bi=-1
    browser=$(xdotool search --onlyvisible --class chromium | head -n1)
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' ' '); do
        [ "$((id))" != "$wid" ] || ri=$i
        [ "$((id))" != "$browser" ] || bi=$i
        i=$((i + 1))
    done
    [ "$ri" -gt "$bi" ] || fail "$1: Ringwacht is not above the browser"
}

# checks_after <name>: the page's new report, then within a second the rings at the new
# places and none left at the old ones (old places of the taught kind now far from any
# marker of it count as a kind of their own, which must have no ring).
checks_after() {
    local before
    before=$(cat "$work/count")
    cp "$work/markers.txt" "$work/old.txt"
    wait_for 10 report_past "$before" || fail "$1: the page did not move"
    radius=$(ring_at "$(cat "$work/zoom")")
    sleep 1
    # The pointer rested over the view since the move, so the readout shows beside it: look
    # at the rings with the pointer off the view, as the readout goes with it.
    xdotool mousemove 5 5
    sleep 0.3
    shot "$1"
    awk 'NR == FNR { if ($1 == 0) { nx[++n] = $2; ny[n] = $3 } print; next }
         $1 == 0 { far = 1
                   for (i = 1; i <= n; ++i)
                       if (($2 - nx[i]) ^ 2 + ($3 - ny[i]) ^ 2 < 400) far = 0
                   if (far) print 3, $2, $3 }' \
        "$work/markers.txt" "$work/old.txt" >"$work/check.txt"
    cp "$work/check.txt" "$out/$1.txt"
    on_top "$1"
    "$bin/tests/ring_check" check "$out/$1.png" "$work/check.txt" 1 "${view[@]}" 0 "$radius" ||
        fail "$1: rings after the move"
    check_own_point "$1"
}

# Drag the map through the view: press inside it, move in steps, release.
drag() {
    local x=$1 y=$2 dx=$3 dy=$4 i
    xdotool mousemove "$x" "$y" mousedown 1
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((x + dx * i / 10)) $((y + dy * i / 10))
        sleep 0.03
    done
    xdotool mouseup 1
}
drag "$cx" "$cy" -170 -90
checks_after 4-dragged
drag "$cx" "$cy" 240 130
checks_after 5-dragged-back

# A wheel turn over the view zooms the map in: the scale bar gives the new scale.
xdotool mousemove "$cx" "$cy" click 4
checks_after 6-zoomed

# The window moved while live: the view reads what now lies beneath it.
xdotool windowmove "$wid" 180 110
sleep 1.5
read -r ox oy < <(window_origin "$wid")
view=("$((ox + 33))" "$oy" "$((cw - 33))" "$ch")
shot 7-window-moved
"$bin/tests/ring_check" check "$out/7-window-moved.png" "$work/markers.txt" 1 "${view[@]}" 0 \
    "$radius" || fail "rings after the window moved"
check_own_point 7-window-moved

# The browser closed while live: Ringwacht goes on, and the mode can be turned off.
browser_pid=${pids[1]}
kill "$browser_pid"
wait "$browser_pid" 2>/dev/null || true
sleep 1.5
shot 8-browser-closed
kill -0 "${pids[2]}" 2>/dev/null || fail "Ringwacht ended when the browser closed"

# Off again: the view takes the mouse itself.
click 15 329
sleep 0.5
grep -q '^live=0' "$app/Setup.ini" || fail "live=0 not written"
kill -0 "${pids[2]}" 2>/dev/null || fail "Ringwacht ended"
echo "live mode followed every move"
