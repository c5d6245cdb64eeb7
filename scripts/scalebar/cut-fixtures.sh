#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cut-fixtures.sh: makes the scale bar fixtures of the tests from real browser renderings.
# Debian's chromium (headless) draws the sample map picture as a Leaflet map (Debian's
# libjs-leaflet, from a file), as a MapLibre GL map (maplibre-gl 6 from the npm registry,
# WebGL in software, served over http from this machine), as an OpenLayers map (ol 10 from
# the npm registry, its ScaleLine in metric or imperial units) and under a scale bar in Google
# Maps' style (a line with end ticks, its label beside it), at several latitudes and zooms,
# whole and fractional, at device scale 1 and 2. The bottom left corner with the scale bar is
# cut out into tests/fixtures/scalebar/, and cases.txt gets a line for each: file, device
# scale, centre latitude, zoom, and each bar's label and CSS width (metric first) as the page
# measured them. Installs what it needs and builds the sample map tool.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh build fixtures
[ -x build/tools/ringwacht-samplemap ] || scripts/build.sh --preset dev >/dev/null
out=tests/fixtures/scalebar
work=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    # chromium's helper processes may still write into its profile for a moment.
    rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null; } || true
}
trap cleanup EXIT
mkdir "$work/leaflet" "$work/maplibre" "$work/openlayers" "$work/google" "$work/sample" \
    "$work/npm"
QT_QPA_PLATFORM=offscreen build/tools/ringwacht-samplemap "$work/sample" 1200 900 2>/dev/null
cp scripts/scalebar/leaflet.html "$work/leaflet/index.html"
cp /usr/share/javascript/leaflet/leaflet.js /usr/share/javascript/leaflet/leaflet.css \
    "$work/sample/map.png" "$work/leaflet/"
cp scripts/scalebar/google.html "$work/google/index.html"
cp "$work/sample/map.png" "$work/google/"
npm install --silent --no-audit --no-fund --prefix "$work/npm" maplibre-gl@6 ol@10 >/dev/null
dist="$work/npm/node_modules/maplibre-gl/dist"
cp scripts/scalebar/maplibre.html "$work/maplibre/index.html"
cp "$dist/maplibre-gl.mjs" "$dist/maplibre-gl-shared.mjs" "$dist/maplibre-gl-worker.mjs" \
    "$dist/maplibre-gl.css" scripts/lib/sample-map-style.js "$work/sample/map.png" \
    "$work/maplibre/"
cp scripts/scalebar/openlayers.html "$work/openlayers/index.html"
cp "$work/npm/node_modules/ol/dist/ol.js" "$work/npm/node_modules/ol/ol.css" \
    "$work/sample/map.png" "$work/openlayers/"
port=8765
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/maplibre" >/dev/null 2>&1 &
server=$!
sleep 1

# shoot <name> <url> <device scale> <latitude> <zoom>: one rendering, its corner and its line.
shoot() {
    local name=$1 url=$2 scale=$3 lat=$4 zoom=$5 title
    # WebGL in software: chromium's SwiftShader, allowed explicitly.
    local flags=(--headless --no-sandbox --hide-scrollbars --force-color-profile=srgb
        --use-angle=swiftshader --enable-unsafe-swiftshader --disable-background-networking
        --disable-component-update --force-device-scale-factor="$scale" "--window-size=800,600"
        --user-data-dir="$work/profile" --virtual-time-budget=8000 --allow-file-access-from-files)
    chromium "${flags[@]}" --screenshot="$work/shot.png" "$url" >/dev/null 2>&1
    title=$(chromium "${flags[@]}" --dump-dom "$url" 2>/dev/null |
        sed -n 's:.*<title>scale \(.*\)</title>.*:\1:p' | sed 's/&nbsp;/ /g')
    # The bottom left corner, 260 x 70 CSS pixels.
    convert "$work/shot.png" -gravity SouthWest -crop $((260 * scale))x$((70 * scale))+0+0 \
        +repage -strip "PNG24:$out/$name.png"
    echo "$name.png $scale $lat $zoom $title" >>"$out/cases.txt"
}

# map latitude longitude zoom [units]
views='
leaflet 52.09 5.12 15
leaflet 52.09 5.12 16.6
leaflet 0.5 32.58 14.3
leaflet 40.71 -74.0 17
leaflet 60.17 24.94 15.5
leaflet 64.14 -21.94 13.2
leaflet -33.87 151.21 18.4
maplibre 52.09 5.12 15.4
maplibre 0.5 32.58 16.8
maplibre 60.17 24.94 14.3
google 52.09 5.12 15.7
google -33.87 151.21 17.2
openlayers 52.09 5.12 15.7 metric
openlayers 0.5 32.58 17.3 metric
openlayers 60.17 24.94 14.6 imperial
'
: >"$out/cases.txt"
n=0
while read -r map lat lon zoom units; do
    [ -n "$map" ] || continue
    query="lat=$lat&lon=$lon&zoom=$zoom&units=${units:-metric}"
    case $map in
    leaflet) url="file://$work/leaflet/index.html?$query" ;;
    google) url="file://$work/google/index.html?$query" ;;
    openlayers) url="file://$work/openlayers/index.html?$query" ;;
    maplibre) url="http://127.0.0.1:$port/index.html?$query" ;;
    esac
    for scale in 1 2; do
        shoot "$(printf '%s-%02d-x%d' "$map" "$n" "$scale")" "$url" "$scale" "$lat" "$zoom"
    done
    n=$((n + 1))
done <<<"$views"
cat "$out/cases.txt"
