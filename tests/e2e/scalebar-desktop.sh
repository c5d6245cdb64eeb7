#!/bin/bash
# scalebar-desktop.sh <bar corner> <window> [<width> <height> <x> <y>]
# The map's scale bar read on a desktop as people lay it out, on the current X display (a
# window manager running, no background picture on the root): Debian's chromium as an
# ordinary window smaller than the screen at its top left (bare desktop right of it and
# beneath it), showing Leaflet's scale bar at 60° N and a fractional zoom, where the track
# bar's steps are wrong, in the corner given (bottomleft or bottomright). Ringwacht lies over
# it, "maximised" (as it starts by default: the bar at the bottom left then lies under its
# toolbar) or as a "window" of that size at that place.
# Ringwacht is taught one marker off its view and scans it; every ring must be 161 m within
# 2 % at the page's true Web Mercator scale: the bar was read, wherever it lay.
# Screenshots and the page stay in $OUT_DIR when it is set.
set -euo pipefail
# shellcheck source=scripts/lib/x11-input.sh
source "$(dirname "$0")/../../scripts/lib/x11-input.sh"
# shellcheck source=scripts/lib/ringwacht-session.sh
source "$(dirname "$0")/../../scripts/lib/ringwacht-session.sh"
corner=$1
layout=$2
bin="${BUILD_DIR:?}"
latitude=60.17
zoom=14.6
begin_session
xprop -root _XROOTPMAP_ID 2>/dev/null | grep -q 'pixmap id' &&
    fail "the root has a background picture; this test wants none"

# The browser's window leaves 200 x 40 pixels of the screen bare; the page's markers keep
# clear of its tabs and address bar (about 90 pixels) at the bottom.
browser_w=$((screen_w - 200)) browser_h=$((screen_h - 40))
mkdir -p "$work/page"
QT_QPA_PLATFORM=offscreen "$bin/tests/browser_page" "$work/page" "$browser_w" \
    $((browser_h - 130)) 11 "$latitude" "$zoom"
cp /usr/share/javascript/leaflet/leaflet.js /usr/share/javascript/leaflet/leaflet.css "$work/page/"
cp "$work/page/index.html" "$work/page/markers.txt" "$out/"
radius=$(echo "161 / (40075016.686 * c($latitude * a(1) / 45) / e(l(2) * ($zoom + 8)))" | bc -l)
echo "true radius of 161 m: $radius px"

BROWSER_WINDOW=ordinary start_browser "file://$work/page/index.html?bar=$corner" 1 \
    "$browser_w" "$browser_h" --disable-gpu
page_shown() {
    import -window root "$work/page.png" 2>/dev/null &&
        "$bin/tests/ring_check" locate "$work/page.png" "$work/page/markers.txt" 1 \
            0 0 "$screen_w" "$screen_h" 0 >/dev/null 2>&1
}
wait_for 60 page_shown || { tail -20 "$work/browser.log"; fail "the page did not show"; }
sleep 1
shot 1-page
# The page's corner lies under Ringwacht's toolbar once that is maximised.
PAGE_ORIGIN=$("$bin/tests/ring_check" origin "$out/1-page.png")
export PAGE_ORIGIN

if [ "$layout" = maximised ]; then
    start_ringwacht maximised
    [ "${view[0]}" -le 33 ] || fail "Ringwacht did not maximise (view at ${view[0]})"
else
    start_ringwacht "$3" "$4" "$5" "$6"
fi
click() { click_in "$wid" "$@"; }
shot 2-over-the-page
read -r px py < <("$bin/tests/ring_check" locate "$out/2-over-the-page.png" \
    "$work/page/markers.txt" 1 "${view[@]}" 0 "$radius") || fail "no marker in the view"
teach_slot1 "$px" "$py"
xdotool mousemove 5 5
click 15 407 # the whole view
click 15 435 # scan
sleep 3
shot 3-scanned
"$bin/tests/ring_check" check "$out/3-scanned.png" "$work/page/markers.txt" 1 "${view[@]}" 0 \
    "$radius" || fail "rings with the bar at the $corner, Ringwacht $layout"
