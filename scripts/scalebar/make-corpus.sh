#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make-corpus.sh [folder]: renders the scale bar corpus that ringwacht-scalebar-accuracy scores.
# Debian's chromium (headless) draws a 480 x 300 CSS pixel map view with each library's own
# scale control where the library puts it: Leaflet's L.control.scale (Debian's libjs-leaflet;
# metric and imperial, or one of them), MapLibre GL's ScaleControl (WebGL in software; metric,
# imperial or both), OpenLayers' ScaleLine as its line and as its bar (metric or imperial;
# both from the npm registry), and a bar in Google Maps' style (metric or imperial): in the
# map's strip on a map, white with a dark halo on satellite imagery (google-halo). Each over
# three grounds: the light sample map (ringwacht-samplemap), the same map darkened (a dark
# style; the libraries' controls stay as they draw them) and a satellite-like picture
# (satellite-ground.sh), at device scale 1, 1.25 and 2, VIEWS views each (3 by default) at
# latitudes, zooms, units and parts of the ground drawn from SEED (1 by default). Writes
# <name>.png per rendering, the whole view as chromium showed it, and truth.txt with a line
# for each: file, library, ground, device scale, latitude, zoom, metres per CSS pixel (the
# longest bar's label over its width, as the page measured them) and each bar's label=CSS
# width, metric first, joined by ';'. Into out/scalebar/ by default; about two minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-out/scalebar}
seed=${SEED:-1} views=${VIEWS:-3}
width=480 height=300
scripts/install-deps.sh build fixtures
[ -x build/tools/ringwacht-samplemap ] || scripts/build.sh --preset dev >/dev/null
work=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    # chromium's helper processes may still write into its profile for a moment.
    rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null; } || true
}
trap cleanup EXIT
mkdir -p "$out" "$work/site" "$work/sample" "$work/npm" "$work/truth"
rm -f "$out"/*.png "$out/truth.txt"

# The grounds, 1200 x 900 each: the sample map, darkened (its paper near #35, streets a
# little lighter, water and parks deep), and satellite-like imagery.
QT_QPA_PLATFORM=offscreen build/tools/ringwacht-samplemap "$work/sample" 1200 900 2>/dev/null
cp "$work/sample/map.png" "$work/site/ground-light.png"
convert "$work/sample/map.png" -level 55%,100% -modulate 100,80 +level 4%,24% -strip \
    "PNG24:$work/site/ground-dark.png"
scripts/scalebar/satellite-ground.sh "$work/site/ground-satellite.png" 1200 900 "$seed"

npm install --silent --no-audit --no-fund --prefix "$work/npm" maplibre-gl@6 ol@10 >/dev/null
dist="$work/npm/node_modules/maplibre-gl/dist"
cp scripts/scalebar/corpus/* /usr/share/javascript/leaflet/leaflet.js \
    /usr/share/javascript/leaflet/leaflet.css "$dist/maplibre-gl.mjs" \
    "$dist/maplibre-gl-shared.mjs" "$dist/maplibre-gl-worker.mjs" "$dist/maplibre-gl.css" \
    "$work/npm/node_modules/ol/dist/ol.js" "$work/npm/node_modules/ol/ol.css" "$work/site/"
port=${PORT:-8768}
python3 scripts/accuracy/serve.py "$work/site" "$port" "$work/truth" &
server=$!
sleep 1

# The renderings, one a line: name, page, form, units, ground, device scale, latitude,
# longitude, zoom, and the ground picture's pixel at the view's top left.
plan=$(awk -v seed="$seed" -v views="$views" 'BEGIN {
    srand(seed)
    # library page form units...
    n = split("leaflet leaflet - both,metric,imperial;" \
              "maplibre maplibre - metric,imperial,both;" \
              "openlayers openlayers line metric,imperial;" \
              "openlayers-bar openlayers bar metric,imperial;" \
              "google google map metric,imperial;" \
              "google-halo google halo metric,imperial", libraries, ";")
    split("light dark satellite", grounds, " ")
    split("1 1.25 2", scales, " ")
    for (l = 1; l <= n; l++) {
        split(libraries[l], f, " ")
        unitCount = split(f[4], units, ",")
        for (g = 1; g <= 3; g++) {
            # Google draws its halo bar on satellite imagery, its strip on maps.
            if ((f[1] == "google") == (grounds[g] == "satellite") && f[2] == "google")
                continue
            for (s = 1; s <= 3; s++)
                for (v = 1; v <= views; v++) {
                    lat = -62 + rand() * 124; lon = -170 + rand() * 340
                    zoom = 12 + rand() * 6.5
                    # MapLibre counts zoom in tiles of 512 pixels: one level fewer.
                    if (f[2] == "maplibre") zoom -= 1
                    printf "%s-%s-x%s-%d %s %s %s %s %s %.4f %.4f %.3f %d %d\n", f[1], grounds[g],
                        scales[s], v, f[2], f[3], units[1 + int(rand() * unitCount)],
                        grounds[g], scales[s], lat, lon, zoom, rand() * 700, rand() * 580
                }
        }
    }
}')

# shoot <name> <page> <form> <units> <ground> <scale> <lat> <lon> <zoom> <shiftX> <shiftY>:
# one rendering and its truth line. WebGL in software: chromium's SwiftShader, allowed
# explicitly.
shoot() {
    local name=$1 page=$2 form=$3 units=$4 ground=$5 scale=$6 lat=$7 lon=$8 zoom=$9
    local url="http://127.0.0.1:$port/$page.html?name=$name&form=$form&units=$units"
    url+="&ground=$ground&lat=$lat&lon=$lon&zoom=$zoom&shiftX=${10}&shiftY=${11}"
    local flags=(--headless --no-sandbox --hide-scrollbars --force-color-profile=srgb
        --use-angle=swiftshader --enable-unsafe-swiftshader --disable-background-networking
        --disable-component-update --force-device-scale-factor="$scale"
        "--window-size=$width,$height" --user-data-dir="$work/profile"
        --virtual-time-budget=8000)
    rm -f "$work/truth/$name.txt"
    chromium "${flags[@]}" --screenshot="$work/shot.png" "$url" >/dev/null 2>&1
    [ -s "$work/truth/$name.txt" ] || {
        echo "$name: the page reported no scale bar ($url)" >&2
        exit 1
    }
    convert "$work/shot.png" -strip "PNG24:$out/$name.png"
    echo "$name.png ${name%%-"$ground"-*} $ground $scale $(cat "$work/truth/$name.txt")" \
        >>"$out/truth.txt"
}

count=0
while read -r line; do
    # shellcheck disable=SC2086 # the plan's fields, split on purpose
    shoot $line
    count=$((count + 1))
done <<<"$plan"
echo "$count renderings in $out (seed $seed)"
