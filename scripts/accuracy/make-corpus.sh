#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make-corpus.sh [--stored] [folder]: renders the accuracy corpus of the tolerant match.
# Debian's chromium draws the corpus' marker kinds (designs.js: fixed designs and more drawn at
# random from a seed) over the sample map picture, on a Leaflet map (Debian's libjs-leaflet)
# at device scale 1, 1.25, 1.5 and 2, a MapLibre GL map (WebGL in software) at 1 and 2 and an
# OpenLayers canvas map at 1 and 2 (both from the npm registry), all served over http from
# this machine. Each rendering gives <library>-x<scale>.png, the screen as chromium showed
# the page, and <library>-x<scale>.txt, the kinds and where the page placed each marker (its
# centre in CSS pixels). By default a 640 x 400 view with 23 kinds, into out/accuracy/; with
# --stored the small part kept in the repository (tests/fixtures/accuracy/: a 320 x 240 view,
# fewer kinds, another seed). SEED=<n> draws the full corpus from another seed; PORT=<n> serves
# the pages on another port than 8767 (two corpora made at once). Score a folder
# with ringwacht-accuracy.
set -euo pipefail
cd "$(dirname "$0")/../.."
stored=0
if [ "${1:-}" = "--stored" ]; then
    stored=1
    shift
fi
if [ $stored = 1 ]; then
    out=${1:-tests/fixtures/accuracy} width=320 height=240 seed=5 extra=2 per_kind=3
else
    out=${1:-out/accuracy} width=640 height=400 seed=${SEED:-3} extra=6 per_kind=5
fi
scripts/install-deps.sh build fixtures
scripts/build.sh --preset dev >/dev/null
work=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    # chromium's helper processes may still write into its profile for a moment.
    rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null; } || true
}
trap cleanup EXIT
mkdir -p "$out" "$work/site" "$work/sample" "$work/npm" "$work/truth"
QT_QPA_PLATFORM=offscreen build/tools/ringwacht-samplemap "$work/sample" 1200 900 4 0 2>/dev/null
npm install --silent --no-audit --no-fund --prefix "$work/npm" maplibre-gl@6 ol@10 >/dev/null
dist="$work/npm/node_modules/maplibre-gl/dist"
cp scripts/accuracy/*.html scripts/accuracy/designs.js scripts/lib/sample-map-style.js \
    /usr/share/javascript/leaflet/leaflet.js /usr/share/javascript/leaflet/leaflet.css \
    "$dist/maplibre-gl.mjs" "$dist/maplibre-gl-shared.mjs" "$dist/maplibre-gl-worker.mjs" \
    "$dist/maplibre-gl.css" "$work/npm/node_modules/ol/dist/ol.js" \
    "$work/npm/node_modules/ol/ol.css" "$work/sample/map.png" "$work/site/"
port=${PORT:-8767}
python3 scripts/accuracy/serve.py "$work/site" "$port" "$work/truth" &
server=$!
sleep 1

# shoot <library> <device scale>: one rendering and its markers. Chromium shows the page full
# screen on an X server of its own exactly as large as the view, in real time (MapLibre lays
# its symbols out in a worker), and says in its title when the page has reported its markers.
shoot() {
    local library=$1 scale=$2 name screen_width screen_height
    name="$library-x$scale"
    screen_width=$(echo "$width * $scale / 1" | bc) screen_height=$(echo "$height * $scale / 1" | bc)
    rm -f "$work/truth/$name.txt"
    XVFB_SCREEN="${screen_width}x${screen_height}x24" tests/support/with-xserver.sh bare \
        bash -c "$(declare -f shoot_on_screen); shoot_on_screen \"\$@\"" _ "$work" \
        "http://127.0.0.1:$port/$library.html?seed=$seed&name=$name&width=$width&height=$height&extra=$extra&perKind=$per_kind" \
        "$scale" "$work/shot.png" "$width" "$height"
    [ -s "$work/truth/$name.txt" ] || {
        echo "$name: the page reported no markers" >&2
        exit 1
    }
    convert "$work/shot.png" -strip "PNG24:$out/$name.png"
    cp "$work/truth/$name.txt" "$out/$name.txt"
    echo "$name: $(($(wc -l <"$out/$name.txt") - 1)) markers"
}

# shoot_on_screen <work> <url> <device scale> <shot> <width> <height>, on the X server.
shoot_on_screen() {
    local work=$1 url=$2 scale=$3 shot=$4 width=$5 height=$6 window='' browser
    # WebGL in software: chromium's SwiftShader, allowed explicitly.
    chromium --no-sandbox --test-type --no-first-run --no-default-browser-check \
        --use-angle=swiftshader --enable-unsafe-swiftshader --disable-background-networking \
        --disable-component-update --force-color-profile=srgb --hide-scrollbars \
        --user-data-dir="$work/profile" --force-device-scale-factor="$scale" \
        --kiosk --window-position=0,0 --window-size="$width,$height" "$url" \
        >"$work/browser.log" 2>&1 &
    browser=$!
    for _ in $(seq 120); do
        window=$(xdotool search --name '^corpus ready' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.5
    done
    [ -n "$window" ] || {
        echo "no markers reported by $url" >&2
        tail -5 "$work/browser.log" >&2
        exit 1
    }
    sleep 1
    import -window root "$shot"
    kill "$browser"
    wait "$browser" 2>/dev/null || true
}

for scale in 1 1.25 1.5 2; do
    shoot leaflet "$scale"
done
for scale in 1 2; do
    shoot maplibre "$scale"
    shoot openlayers "$scale"
done
