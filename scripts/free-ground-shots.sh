#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# free-ground-shots.sh <out folder>: the user guides' pictures of the free ground, taken as a
# user would get them, on the current X display (a server of 1280 x 800 with a window manager:
# XVFB_SCREEN=1280x800x24 tests/support/with-xserver.sh openbox scripts/free-ground-shots.sh
# docs). Debian's chromium shows a Leaflet map served over http (the sample map's picture as
# its ground, cache markers, Leaflet's scale bar at the bottom left); Ringwacht lies over it,
# is taught a marker in its view with the pick loupe, reads the scale bar and scans the whole
# view. Per language (nl, en, de):
#   free-ground-readout-<code>.png   the pointer resting on free ground, its readout beside it
#   most-room-<code>.png             the pointer on the most-room mark, the mark's readout
#   own-point-menu-<code>.png        the view's menu, right-clicked on the free ground
#   own-point-<code>.png             the own point's blue circle, the pointer resting in it
#   review-picture-<code>.png        the lower part of the picture for the reviewer, as saved
# and once, in English with freetint=1: free-ground-tint.png. The X server draws no pointer
# into a screenshot: an arrow is drawn where it rests. The pictures are cut and stored with a
# palette, to keep them small. The whole screenshots and Ringwacht's log stay in $OUT_DIR when
# it is set.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/x11-input.sh
source "$top/scripts/lib/x11-input.sh"
# shellcheck source=scripts/lib/ringwacht-session.sh
source "$top/scripts/lib/ringwacht-session.sh"
final=$(mkdir -p "$1" && cd "$1" && pwd)
bin="${BUILD_DIR:-$top/build}"
begin_session
if [ "$screen_w" != 1280 ] || [ "$screen_h" != 800 ]; then fail "the screen must be 1280 x 800"; fi

# The page: Leaflet at zoom 15 at 52.09 N (2.94 m a CSS pixel, so a circle of 161 m is 55
# pixels), its ground the sample map's picture without icons, and markers of the marker pages'
# first icon (scripts/markers/markers.js), their centres in CSS pixels of the page, fixed so
# that every run is alike. The free pocket around 560,330 lies between them; 300,110 is the
# marker taught, in Ringwacht's view.
site="$work/site"
mkdir -p "$site" "$work/sample"
QT_QPA_PLATFORM=offscreen "$bin/tools/ringwacht-samplemap" "$work/sample" 1280 800 4 0 \
    2>/dev/null || fail "no sample map"
cp "$work/sample/map.png" /usr/share/javascript/leaflet/leaflet.js \
    /usr/share/javascript/leaflet/leaflet.css "$top/scripts/markers/markers.js" "$site/"
cat >"$site/index.html" <<'EOF'
<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Kaart</title>
<link rel="stylesheet" href="leaflet.css">
<style>
html, body, #map { margin: 0; width: 100%; height: 100%; overflow: hidden; }
.leaflet-container { background: url(map.png) !important; }
</style>
<script src="leaflet.js"></script>
<script src="markers.js"></script>
</head>
<body>
<div id="map"></div>
<script>
const map = L.map('map', {zoomSnap: 0, attributionControl: false, fadeAnimation: false,
                          zoomAnimation: false}).setView([52.09, 5.12], 15);
L.control.scale({metric: true, imperial: true, position: 'bottomleft'}).addTo(map);
const icon = L.icon({iconUrl: markerIcon(0).toDataURL(), iconSize: [16, 16], iconAnchor: [8, 8]});
const places = [[300, 110], [420, 95], [560, 120], [700, 100], [860, 130], [980, 110],
                [290, 260], [330, 420], [300, 560], [450, 520], [600, 590], [760, 560],
                [900, 600], [980, 300], [930, 450], [820, 240], [700, 430], [480, 250],
                [100, 300], [120, 520], [1150, 200], [1180, 620], [150, 120]];
for (const [x, y] of places)
    L.marker(map.containerPointToLatLng([x, y]), {icon}).addTo(map);
document.title = 'Leaflet-kaart';
</script>
</body>
</html>
EOF
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
pids+=($!)
start_browser "http://127.0.0.1:$port/index.html" 1 1280 800 --disable-gpu
wait_for 60 sh -c "xdotool search --onlyvisible --name '^Leaflet-kaart' >/dev/null 2>&1" ||
    fail "the page did not show"
sleep 2
page_wid=$(xdotool search --onlyvisible --name '^Leaflet-kaart' | head -n1)
read -r px0 py0 < <(window_origin "$page_wid") # the page's top left on the screen
echo "page at $px0,$py0"

# on_page <x> <y>: the screen point of a page point.
on_page() { echo $((px0 + $1)) $((py0 + $2)); }
# rest_at <x> <y>: the pointer moved to the screen point and left there.
rest_at() {
    xdotool mousemove $(($1 - 4)) $(($2 - 3))
    sleep 0.2
    xdotool mousemove "$1" "$2"
    sleep 0.8
}
# keep <shot> <name> <x> <y> <w> <h> [<pointer x> <pointer y>]: the screenshot's part of that
# size at that screen point as <name>.png in the out folder, with the pointer's arrow drawn
# where it rests (screen coordinates), stored with a palette.
keep() {
    local arrow=()
    if [ $# -ge 8 ]; then
        local ax=$7 ay=$8
        arrow=(-fill black -stroke white -strokewidth 1 -draw
            "polygon $ax,$ay $ax,$((ay + 17)) $((ax + 4)),$((ay + 13)) $((ax + 7)),$((ay + 20)) $((ax + 10)),$((ay + 19)) $((ax + 7)),$((ay + 12)) $((ax + 12)),$((ay + 12))")
    fi
    convert "$out/$1.png" "${arrow[@]}" -crop "${5}x${6}+${3}+${4}" +repage \
        +dither -colors 128 -strip \
        -define png:exclude-chunks=date,time "PNG8:$final/$2.png"
    echo "  $2.png"
}
# most_room_spot <shot>: the most-room mark's spot on the screen, "x y", from its green ring:
# the ring's top row and the middle of that row's green pixels.
most_room_spot() {
    convert "$out/$1.png" -crop "${view[2]}x${view[3]}+${view[0]}+${view[1]}" +repage txt:- |
        awk -v ox="${view[0]}" -v oy="${view[1]}" '
            /#008C3C/ { split($1, p, "[,:]"); x = p[1]; y = p[2]
                        if (top == "" || y < top) { top = y; n = 0; sum = 0 }
                        if (y == top) { n++; sum += x } }
            END { if (n) printf "%d %d\n", ox + sum / n, oy + top + 10 }'
}

# run <language> <freetint>: Ringwacht over the page, taught, scanned; its window at 200,40.
run() {
    local code=$1 tint=$2 home="$work/home-$1-$2"
    app="$work/app-$1-$2"
    mkdir -p "$app" "$home/Pictures"
    cp "$bin/src/ringwacht" "$app/"
    printf '[settings]\r\nicon1=1\r\nicon2=0\r\nicon3=0\r\nautozoom=0\r\nautomaximize=0\r\nlanguage=%s\r\nfreetint=%s\r\n' \
        "$code" "$tint" >"$app/Setup.ini"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=xcb "$app/ringwacht" \
        >"$work/ringwacht.log" 2>&1 &
    ringwacht=$!
    pids+=("$ringwacht")
    wid=$(xdotool search --sync --onlyvisible --name '^Ringwacht' | head -n1)
    xdotool windowsize "$wid" 800 560
    xdotool windowmove "$wid" 200 40
    sleep 2 # the heartbeat sees the move and the resize; the recapture follows
    read -r ox oy < <(window_origin "$wid")
    read -r cw ch < <(xwininfo -id "$wid" |
        awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
    view=("$((ox + 33))" "$oy" "$((cw - 33))" "$ch")
    click_in "$wid" 15 19 # "Neem screenshot": the first grab
    sleep 1.5
    # shellcheck disable=SC2046 # the point's two coordinates
    teach_slot1 $(on_page 300 110)
    xdotool mousemove 5 5
    sleep 2.5 # the icon panel hides itself
    click_in "$wid" 15 407 # "Volledig scherm scan"
    click_in "$wid" 15 435 # "Start scan"
    sleep 3
    xdotool mousemove 5 5
    sleep 0.5
}
end_run() {
    kill "$ringwacht" 2>/dev/null || true
    wait "$ringwacht" 2>/dev/null || true
}

for code in nl en de; do
    echo "$code:"
    run "$code" 0
    shot "$code-scanned"

    # The pointer on the free pocket between the circles.
    read -r x y < <(on_page 560 330)
    rest_at "$x" "$y"
    shot "$code-readout"
    keep "$code-readout" "free-ground-readout-$code" $((x - 170)) $((y - 110)) 440 250 "$x" "$y"

    # The pointer on the most-room mark.
    read -r mx my < <(most_room_spot "$code-scanned") || true
    [ -n "${mx:-}" ] || fail "no most-room mark"
    # (On the ring's upper right, within its reach, so the arrow leaves the distance free.)
    rest_at $((mx + 7)) $((my - 7))
    shot "$code-most-room"
    keep "$code-most-room" "most-room-$code" $((mx - 200)) $((my - 110)) 440 230 \
        $((mx + 7)) $((my - 7))

    # An own point on the free pocket: the view's menu there, "Eigen punt hier".
    read -r x y < <(on_page 600 300)
    rest_at "$x" "$y"
    xdotool click 3
    sleep 0.8
    shot "$code-menu"
    keep "$code-menu" "own-point-menu-$code" $((x - 60)) $((y - 40)) 330 120 "$x" "$y"
    xdotool key Down Return
    sleep 1
    read -r x y < <(on_page 630 320)
    rest_at "$x" "$y"
    shot "$code-own-point"
    keep "$code-own-point" "own-point-$code" $((x - 250)) $((y - 150)) 440 300 "$x" "$y"

    # The picture for the reviewer: the menu's last entry, then the box that says where.
    xdotool click 3
    sleep 0.8
    xdotool key Down Down Return
    sleep 1.5
    shot "$code-saved"
    xdotool key Return
    sleep 0.5
    picture=$(find "$work/home-$code-0/Pictures" "$app" -name 'Ringwacht *.png' | head -n1)
    [ -n "$picture" ] || fail "no picture for the reviewer saved"
    echo "  saved $(basename "$picture")"
    cp "$picture" "$out/$code-review.png"
    # Its lower part, as it is: the circles around the own point and the strip under it.
    read -r rw rh < <(identify -format '%w %h\n' "$picture")
    convert "$picture" -crop "${rw}x$((rh - 180))+0+180" +repage +dither -colors 128 -strip \
        -define png:exclude-chunks=date,time "PNG8:$final/review-picture-$code.png"
    echo "  review-picture-$code.png (of ${rw}x$rh)"
    end_run
done

echo "tint:"
run en 1
read -r x y < <(on_page 560 330)
rest_at "$x" "$y"
shot tint
keep tint free-ground-tint $((view[0])) $((view[1] + 60)) 640 420 "$x" "$y"
end_run
du -ch "$final"/free-ground-*.png "$final"/most-room-*.png "$final"/own-point*.png \
    "$final"/review-picture-*.png | tail -n1
