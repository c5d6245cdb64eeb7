#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cut-fixtures.sh: makes the cache marker fixtures of the tests from real browser renderings.
# Debian's chromium (headless) draws the sample map picture with cache markers of three kinds
# at fractional places (markers.js) as a MapLibre GL map (maplibre-gl 6 from the npm
# registry, a symbol layer in WebGL in software, served over http from this machine) at device
# scale 1 and 2, and as a Leaflet map (Debian's libjs-leaflet, from a file) at device scale
# 1.25, a 400 x 300 CSS pixel view each. The shots go to tests/fixtures/markers/, and cases.txt
# gets a line for each: file, device scale, and each marker's kind and centre in CSS pixels as
# the page placed it (some lie beyond the view). Installs what it needs and builds the sample
# map tool.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh build fixtures
scripts/build.sh --preset dev >/dev/null
out=tests/fixtures/markers
work=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    # chromium's helper processes may still write into its profile for a moment.
    rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null; } || true
}
trap cleanup EXIT
mkdir -p "$out" "$work/leaflet" "$work/maplibre" "$work/sample" "$work/npm"
# The sample map without cache icons of its own: the pages' markers are the only ones.
QT_QPA_PLATFORM=offscreen build/tools/ringwacht-samplemap "$work/sample" 1200 900 4 0 2>/dev/null
cp scripts/markers/leaflet.html "$work/leaflet/index.html"
cp scripts/markers/markers.js /usr/share/javascript/leaflet/leaflet.js \
    /usr/share/javascript/leaflet/leaflet.css "$work/sample/map.png" "$work/leaflet/"
npm install --silent --no-audit --no-fund --prefix "$work/npm" maplibre-gl@6 >/dev/null
dist="$work/npm/node_modules/maplibre-gl/dist"
cp scripts/markers/maplibre.html "$work/maplibre/index.html"
cp "$dist/maplibre-gl.mjs" "$dist/maplibre-gl-shared.mjs" "$dist/maplibre-gl-worker.mjs" \
    "$dist/maplibre-gl.css" scripts/markers/markers.js scripts/lib/sample-map-style.js \
    "$work/sample/map.png" "$work/maplibre/"
port=8766
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/maplibre" >/dev/null 2>&1 &
server=$!
sleep 1

# shoot <name> <url> <device scale>: one rendering and its markers. Chromium shows the page
# full screen on an X server of its own as large as a 400 x 300 CSS pixel view, in real time
# (MapLibre lays its symbols out in a worker), and names its window after the page's title
# once the markers are drawn.
shoot() {
    local name=$1 url=$2 scale=$3 width height
    width=$(echo "400 * $scale / 1" | bc) height=$(echo "300 * $scale / 1" | bc)
    XVFB_SCREEN="${width}x${height}x24" tests/support/with-xserver.sh bare \
        bash -c "$(declare -f shoot_on_screen); shoot_on_screen \"\$@\"" _ \
        "$work" "$url" "$scale" "$work/shot.png" "$work/title.txt"
    convert "$work/shot.png" -strip "PNG24:$out/$name.png"
    # The window name ends in the browser's own name; a title cut short lacks its end.
    grep -q ' end - Chromium$' "$work/title.txt" || {
        echo "the markers' list of $name was cut short" >&2
        exit 1
    }
    echo "$name.png $scale $(sed 's/^markers //; s/ end - Chromium$//' "$work/title.txt")" \
        >>"$out/cases.txt"
}

# shoot_on_screen <work> <url> <device scale> <shot> <title file>, on the X server.
shoot_on_screen() {
    local work=$1 url=$2 scale=$3 shot=$4 titles=$5 window='' browser
    # WebGL in software: chromium's SwiftShader, allowed explicitly.
    chromium --no-sandbox --test-type --no-first-run --no-default-browser-check \
        --use-angle=swiftshader --enable-unsafe-swiftshader --disable-background-networking \
        --disable-component-update --force-color-profile=srgb --hide-scrollbars \
        --user-data-dir="$work/profile" --force-device-scale-factor="$scale" \
        --kiosk --window-position=0,0 --window-size=400,300 "$url" >"$work/browser.log" 2>&1 &
    browser=$!
    for _ in $(seq 120); do
        window=$(xdotool search --name '^markers ' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.5
    done
    [ -n "$window" ] || {
        echo "no markers reported by $url" >&2
        tail -5 "$work/browser.log" >&2
        exit 1
    }
    sleep 1
    xdotool getwindowname "$window" >"$titles"
    import -window root "$shot"
    kill "$browser"
    wait "$browser" 2>/dev/null || true
}

: >"$out/cases.txt"
for scale in 1 2; do
    shoot "maplibre-x$scale" "http://127.0.0.1:$port/index.html?seed=1" "$scale"
done
shoot leaflet-x1.25 "file://$work/leaflet/index.html?seed=2" 1.25
cut -c1-160 "$out/cases.txt"
