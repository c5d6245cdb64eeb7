#!/bin/bash
# cut-fixtures.sh: makes the scale bar fixtures of the tests from real browser renderings.
# Debian's chromium (headless) draws a Leaflet map (Debian's libjs-leaflet) at several
# latitudes and zooms, whole and fractional, at device scale 1 and 2; the bottom left corner
# with the scale bar is cut out into tests/fixtures/scalebar/, and cases.txt gets a line for
# each: file, device scale, centre latitude, zoom, and the bar's label and CSS width per line
# as the page measured them. Installs what it needs and builds the sample map tool.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh build fixtures
[ -x build/tools/ringwacht-samplemap ] || scripts/build.sh --preset dev >/dev/null
out=tests/fixtures/scalebar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp scripts/scalebar/leaflet.html "$work/index.html"
cp /usr/share/javascript/leaflet/leaflet.js /usr/share/javascript/leaflet/leaflet.css "$work/"
mkdir "$work/sample"
QT_QPA_PLATFORM=offscreen build/tools/ringwacht-samplemap "$work/sample" 1200 900 2>/dev/null
cp "$work/sample/map.png" "$work/"

# latitude longitude zoom
views='
52.09 5.12 15
52.09 5.12 16.6
0.5 32.58 14.3
40.71 -74.0 17
60.17 24.94 15.5
64.14 -21.94 13.2
-33.87 151.21 18.4
'
: >"$out/cases.txt"
n=0
while read -r lat lon zoom; do
    [ -n "$lat" ] || continue
    for scale in 1 2; do
        name=$(printf 'leaflet-%02d-x%d' "$n" "$scale")
        url="file://$work/index.html?lat=$lat&lon=$lon&zoom=$zoom"
        flags=(--headless --no-sandbox --disable-gpu --hide-scrollbars --force-color-profile=srgb
            --force-device-scale-factor="$scale" "--window-size=800,600"
            --user-data-dir="$work/profile" --virtual-time-budget=5000 --allow-file-access-from-files)
        chromium "${flags[@]}" --screenshot="$work/shot.png" "$url" >/dev/null 2>&1
        title=$(chromium "${flags[@]}" --dump-dom "$url" 2>/dev/null |
            sed -n 's:.*<title>scale \(.*\)</title>.*:\1:p')
        # The bottom left corner, 260 x 70 CSS pixels.
        convert "$work/shot.png" -gravity SouthWest -crop $((260 * scale))x$((70 * scale))+0+0 \
            +repage -strip "PNG24:$out/$name.png"
        echo "$name.png $scale $lat $zoom $title" >>"$out/cases.txt"
    done
    n=$((n + 1))
done <<<"$views"
cat "$out/cases.txt"
