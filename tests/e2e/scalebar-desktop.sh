#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scalebar-desktop.sh <bar corner> <window> [<width> <height> <x> <y>]
# The map's scale bar read on a desktop as people lay it out, on the current X display (a
# window manager running, no background picture on the root): Debian's chromium as an
# ordinary window smaller than the screen at its top left (bare desktop right of it and
# beneath it), showing Leaflet's scale bar at 60° N and a fractional zoom, where the track
# bar's steps are wrong, in the corner given (bottomleft or bottomright). Ringwacht lies over
# it, "maximised" (as it starts by default: the bar at the bottom left then lies under its
# toolbar) or as a "window" of that size at that place.
# Ringwacht is taught one marker off its view and scans it; every ring must be 161 m within
# 2 % at the page's true Web Mercator scale: the bar was read, wherever it lay, and the scale's
# label is not on the amber of a guess.
# MAP_GROUND=dark draws the page in a dark style's colours, MAP_GROUND=satellite over a
# satellite-like picture (scripts/scalebar/satellite-ground.sh); the bar stays as the library
# draws it. MAP_LIBRARY=maplibre shows a MapLibre GL map instead (scripts/markers/maplibre.html
# at 60.17° N and zoom 13.6, Leaflet's 14.6, served over http, WebGL in SwiftShader) with
# MapLibre's own metric ScaleControl in the corner. With the corner "none" the page shows no
# bar: the scale is then a guess, and the scale's label must be on amber and the line that
# says so across the view's top.
# BROWSER_WINDOW=kiosk shows the browser full screen instead (as after F11).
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
library=${MAP_LIBRARY:-leaflet}
ground=${MAP_GROUND:-light}
begin_session
xprop -root _XROOTPMAP_ID 2>/dev/null | grep -q 'pixmap id' &&
    fail "the root has a background picture; this test wants none"

# The browser's window leaves 200 x 40 pixels of the screen bare; the page's markers keep
# clear of its tabs and address bar (about 90 pixels) at the bottom. Full screen
# (BROWSER_WINDOW=kiosk, as after F11) the page fills the screen.
browser_window=${BROWSER_WINDOW:-ordinary}
browser_w=$((screen_w - 200)) browser_h=$((screen_h - 40))
page_h=$((browser_h - 130))
if [ "$browser_window" = kiosk ]; then
    browser_w=$screen_w browser_h=$screen_h page_h=$screen_h
fi
mkdir -p "$work/page"
gpu=(--disable-gpu)
if [ "$library" = maplibre ]; then
    maplibre_page "$work/page"
    # The map keeps clear of the window's right edge, where a marker would be cut.
    map_w=$((browser_w - 20))
    node "$here/markers.js" "$map_w" "$page_h" 11 >"$work/page/markers.txt"
    # MapLibre counts zoom in tiles of 512 pixels: one level fewer for the same scale.
    zoom=13.6
    tiles=9
    # The ground under the map: the sample map as it is, darkened as a dark style draws it,
    # or satellite-like imagery.
    case "$ground" in
    satellite) "$(dirname "$0")/../../scripts/scalebar/satellite-ground.sh" \
        "$work/page/map.png" 2400 1800 1 ;;
    *)
        mkdir -p "$work/sample"
        QT_QPA_PLATFORM=offscreen "$bin/tools/ringwacht-samplemap" "$work/sample" 1200 900 4 0 \
            2>/dev/null
        if [ "$ground" = dark ]; then
            convert "$work/sample/map.png" -level 55%,100% -modulate 100,80 +level 4%,24% \
                -strip "PNG24:$work/page/map.png"
        else
            cp "$work/sample/map.png" "$work/page/"
        fi
        ;;
    esac
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/page" >/dev/null 2>&1 &
    pids+=($!)
    url="http://127.0.0.1:$port/index.html?seed=11&width=$map_w&height=$page_h&locator=1"
    url+="&lat=$latitude&zoom=$zoom"
    [ "$corner" = none ] || url+="&bar=${corner/bottom/bottom-}"
    # WebGL in software: chromium's SwiftShader, allowed explicitly.
    gpu=(--use-angle=swiftshader --enable-unsafe-swiftshader)
else
    QT_QPA_PLATFORM=offscreen "$bin/tests/browser_page" "$work/page" "$browser_w" "$page_h" 11 \
        "$latitude" "$zoom"
    cp /usr/share/javascript/leaflet/leaflet.js /usr/share/javascript/leaflet/leaflet.css \
        "$work/page/"
    [ "$ground" != satellite ] || "$(dirname "$0")/../../scripts/scalebar/satellite-ground.sh" \
        "$work/page/ground.png" "$browser_w" "$page_h" 1
    url="file://$work/page/index.html?bar=$corner&ground=$ground"
    tiles=8
fi
cp "$work/page/index.html" "$work/page/markers.txt" "$out/"
radius=$(echo "161 / (40075016.686 * c($latitude * a(1) / 45) / e(l(2) * ($zoom + $tiles)))" | bc -l)
echo "true radius of 161 m: $radius px"

BROWSER_WINDOW=$browser_window start_browser "$url" 1 "$browser_w" "$browser_h" "${gpu[@]}"
page_shown() {
    import -window root "$work/page.png" 2>/dev/null &&
        "$bin/tests/ring_check" locate "$work/page.png" "$work/page/markers.txt" 1 \
            0 0 "$screen_w" "$screen_h" 0 >/dev/null 2>&1
}
wait_for 60 page_shown || { tail -20 "$work/browser.log"; fail "the page did not show"; }
# MapLibre draws its symbols once its worker has laid them out; the page then names itself.
markers_drawn() { xdotool search --name '^markers ' >/dev/null 2>&1; }
[ "$library" != maplibre ] || wait_for 60 markers_drawn || fail "the map's markers were not drawn"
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

# amber <shot> <x> <y> <slack>: the pixel there is the amber of a guess, each channel within
# slack (the line over the view lets a little of the map through).
amber() {
    local r g b
    read -r r g b < <(convert "$1" -crop "1x1+$2+$3" +repage -depth 8 \
        -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:)
    echo "pixel at $2,$3: $r $g $b"
    [ $((r - 255)) -ge "-$4" ] && [ $((g > 193 ? g - 193 : 193 - g)) -le "$4" ] &&
        [ "$b" -le $((7 + $4)) ]
}
# The label's top left corner (its text is centred), the line's first pixels over the view.
label=(3-scanned.png $((ox + 1)) $((oy + 97)) 0)
line=(3-scanned.png $((view[0] + 3)) $((view[1] + 3)) 20)
if [ "$corner" = none ]; then
    amber "$out/${label[0]}" "${label[@]:1}" || fail "the scale's label is not on amber"
    amber "$out/${line[0]}" "${line[@]:1}" || fail "no line over the view says the scale is a guess"
    echo "the scale is shown as a guess"
    exit 0
fi
"$bin/tests/ring_check" check "$out/3-scanned.png" "$work/page/markers.txt" 1 "${view[@]}" 0 \
    "$radius" || fail "rings with the bar at the $corner, Ringwacht $layout"
! amber "$out/${label[0]}" "${label[@]:1}" || fail "the scale's label says it is a guess"
! amber "$out/${line[0]}" "${line[@]:1}" || fail "the line over the view says the scale is a guess"
