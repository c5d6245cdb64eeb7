#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# browser-map.sh <device scale> [<latitude> <zoom> | maplibre]
# Ringwacht over a map page drawn by a real browser, on the current X display (a window
# manager running; the desktop's Xft.dpi set to match the scale): Debian's chromium shows a
# local page with marker images at whole CSS pixels, drawn at the given device scale.
# With "maplibre" the page is a MapLibre GL map instead (scripts/markers/maplibre.html: npm's
# maplibre-gl 6, fetched once into the build folder, served over http, WebGL in SwiftShader)
# whose symbol layer draws the markers at fractional places; Ringwacht then finds them with its
# tolerant match.
# Ringwacht is taught one marker off its own view with the pick loupe and scans the whole
# view; every marker of that kind inside the view must have its ring at 54 x scale pixels,
# and no other marker one, nor any other place. The taught kind is $TAUGHT_KIND (0, the
# sample map's first cache icon, unless set; 3 and 4 are two boxes that differ only in colour).
# With BROWSER_PAGE_OVERLAP=<kind> markers of that kind lie over every third marker.
# Screenshots and the page stay in $OUT_DIR when it is set.
# With a latitude and a zoom, the page shows Leaflet's scale bar at its bottom left, outside
# Ringwacht's window: Ringwacht reads it off the screen, and every ring must then be 161 m
# within 2 % at the page's true Web Mercator scale instead.
set -euo pipefail
# shellcheck source=scripts/lib/x11-input.sh
source "$(dirname "$0")/../../scripts/lib/x11-input.sh"
# shellcheck source=scripts/lib/ringwacht-session.sh
source "$(dirname "$0")/../../scripts/lib/ringwacht-session.sh"
scale=$1
latitude=${2:-}
zoom=${3:-}
maplibre=
if [ "$latitude" = maplibre ]; then
    maplibre=1 latitude=
fi
bin="${BUILD_DIR:?}"
kind=${TAUGHT_KIND:-0}
begin_session

# The page, as large as the screen in CSS pixels.
mkdir -p "$work/page"
url="file://$work/page/index.html"
gpu=(--disable-gpu)
if [ -n "$maplibre" ]; then
    maplibre_page "$work/page"
    mkdir -p "$work/sample"
    QT_QPA_PLATFORM=offscreen "$bin/tools/ringwacht-samplemap" "$work/sample" 1200 900 4 0 \
        2>/dev/null
    cp "$work/sample/map.png" "$work/page/"
    node "$here/markers.js" $((screen_w / scale)) $((screen_h / scale)) 11 >"$work/page/markers.txt"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/page" >/dev/null 2>&1 &
    pids+=($!)
    url="http://127.0.0.1:$port/index.html?seed=11&width=$((screen_w / scale))&height=$((screen_h / scale))&locator=1"
    # WebGL in software: chromium's SwiftShader, allowed explicitly.
    gpu=(--use-angle=swiftshader --enable-unsafe-swiftshader)
else
    QT_QPA_PLATFORM=offscreen "$bin/tests/browser_page" "$work/page" $((screen_w / scale)) \
        $((screen_h / scale)) 11 ${latitude:+"$latitude" "$zoom"}
fi
radius=()
if [ -n "$latitude" ]; then
    cp /usr/share/javascript/leaflet/leaflet.js /usr/share/javascript/leaflet/leaflet.css \
        "$work/page/"
    # 161 m over Web Mercator's metres per device pixel at the latitude and zoom.
    radius=("$(echo "161 / (40075016.686 * c($latitude * a(1) / 45) / e(l(2) * ($zoom + 8)) / $scale)" |
        bc -l)")
    echo "true radius of 161 m: ${radius[0]} px"
fi
cp "$work/page/index.html" "$work/page/markers.txt" "$out/" 2>/dev/null || true

start_browser "$url" "$scale" $((screen_w / scale)) $((screen_h / scale)) "${gpu[@]}"
page_shown() {
    import -window root "$work/page.png" 2>/dev/null &&
        "$bin/tests/ring_check" locate "$work/page.png" "$work/page/markers.txt" "$scale" \
            0 0 "$screen_w" "$screen_h" 0 >/dev/null 2>&1
}
wait_for 60 page_shown || { tail -20 "$work/browser.log"; fail "the page did not show"; }
# MapLibre draws its symbols once its worker has laid them out; the page then names itself.
markers_drawn() { xdotool search --name '^markers ' >/dev/null 2>&1; }
[ -z "$maplibre" ] || wait_for 60 markers_drawn || fail "the map's markers were not drawn"
sleep 1
shot 1-page
echo "page shown at device scale $scale"

start_ringwacht 1500 1000 200 120
click() { click_in "$wid" "$@"; }

# Teach slot 1 a marker of the kind off the view: its button, "Maak icoon", point, click.
shot 2-over-the-page
read -r px py < <("$bin/tests/ring_check" locate "$out/2-over-the-page.png" \
    "$work/page/markers.txt" "$scale" "${view[@]}" "$kind" "${radius[@]}") ||
    fail "no marker of kind $kind in the view"
teach_slot1 "$px" "$py" 3-loupe

# Away from the view, then a scan of the whole view.
xdotool mousemove 5 5
click 15 407
click 15 435
sleep 3
shot 4-scanned
"$bin/tests/ring_check" check "$out/4-scanned.png" "$work/page/markers.txt" "$scale" \
    "${view[@]}" "$kind" "${radius[@]}" || fail "rings at device scale $scale"
if [ -n "$latitude" ]; then
    # The scale's label with its hint: where the scale came from.
    xdotool mousemove $((ox + 16)) $((oy + 102))
    sleep 2
    shot 5-scale-hint
fi
