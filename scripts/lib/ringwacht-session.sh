#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end scripts that lay Ringwacht over a page in chromium (sourced, not
# run; needs x11-input.sh). They use the caller's $bin (the build folder) and what
# begin_session sets up.
# shellcheck disable=SC2154 # bin is the caller's

# begin_session: a scratch folder $work, gone at exit; $out for the screenshots ($OUT_DIR when
# set, else $work); the array pids, whose processes end at exit; fail <message> (with the tail
# of Ringwacht's log) and shot <name> (the screen into $out/<name>.png); screen_w and screen_h.
# Ringwacht's log stays in $out.
begin_session() {
    work=$(mktemp -d)
    out="${OUT_DIR:-$work}"
    mkdir -p "$out"
    pids=()
    trap end_session EXIT
    # shellcheck disable=SC2034 # the callers use them
    read -r screen_w screen_h < <(xdpyinfo |
        awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
}
end_session() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    cp "$work/ringwacht.log" "$out/" 2>/dev/null || true
    # chromium's helper processes may still write into its profile for a moment.
    rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null; } || true
}
fail() {
    echo "FAILED: $*"
    [ ! -f "$work/ringwacht.log" ] || tail -20 "$work/ringwacht.log"
    exit 1
}
shot() { import -window root "$out/$1.png"; }

# start_browser <url> <device scale> <css width> <css height> [chromium flags...]: chromium
# at the screen's top left showing the page as an app, its output in $work/browser.log; with
# BROWSER_WINDOW=ordinary as an ordinary browser window instead (tabs and address bar), with
# BROWSER_WINDOW=kiosk full screen (as after F11, without the bar that offers to leave it).
# --test-type keeps the warning bar about --no-sandbox (needed as root) off the page.
start_browser() {
    local url=$1 scale=$2 width=$3 height=$4 browser page=("--app=$1")
    shift 4
    case "${BROWSER_WINDOW:-app}" in
    ordinary) page=("$url") ;;
    kiosk) page=(--kiosk "$url") ;;
    esac
    browser=$(command -v chromium || true)
    [ -n "$browser" ] || fail "chromium is not installed"
    "$browser" --no-sandbox --test-type --no-first-run --no-default-browser-check \
        --disable-extensions --disable-background-networking \
        --disable-component-update --disable-features=Translate,MediaRouter \
        --password-store=basic --force-color-profile=srgb \
        --user-data-dir="$work/profile" --force-device-scale-factor="$scale" \
        --window-position=0,0 --window-size="$width,$height" \
        "$@" "${page[@]}" >"$work/browser.log" 2>&1 &
    pids+=($!)
}

# maplibre_page <folder>: the MapLibre GL marker page (scripts/markers/maplibre.html) and what
# it loads into <folder>; maplibre-gl itself fetched once into $bin/npm-maplibre. Sets here (the
# page's scripts folder) for the caller's markers.js.
maplibre_page() {
    local npm="$bin/npm-maplibre" dist
    [ -f "$npm/node_modules/maplibre-gl/dist/maplibre-gl.mjs" ] ||
        npm install --silent --no-audit --no-fund --prefix "$npm" maplibre-gl@6 >/dev/null ||
        fail "maplibre-gl could not be fetched"
    dist="$npm/node_modules/maplibre-gl/dist"
    here=$(dirname "$0")/../../scripts/markers
    cp "$here/maplibre.html" "$1/index.html"
    cp "$here/markers.js" "$here/../lib/sample-map-style.js" "$dist/maplibre-gl.mjs" \
        "$dist/maplibre-gl-shared.mjs" "$dist/maplibre-gl-worker.mjs" "$dist/maplibre-gl.css" \
        "$1/"
}

# start_ringwacht <width> <height> <x> <y>: Ringwacht in a folder of its own ($app), searching
# slot 1 only, its window sized and placed so. Sets wid, ox and oy (the client area's corner),
# cw and ch (its size) and view (the capture view's x, y, width and height on the screen).
# start_ringwacht maximised: as it starts by default instead (automaximize=1), the camera
# pressed: the window maximises itself with the first grab.
start_ringwacht() {
    local maximise=0
    [ "$1" != maximised ] || maximise=1
    app="$work/app"
    mkdir -p "$app"
    cp "$bin/src/ringwacht" "$app/"
    printf '[settings]\r\nicon1=1\r\nicon2=0\r\nicon3=0\r\nautozoom=0\r\nautomaximize=%d\r\n' \
        "$maximise" >"$app/Setup.ini"
    QT_QPA_PLATFORM=xcb "$app/ringwacht" >"$work/ringwacht.log" 2>&1 &
    pids+=($!)
    wid=$(xdotool search --sync --onlyvisible --name '^Ringwacht' | head -n1)
    if [ "$maximise" = 1 ]; then
        sleep 1
        click_in "$wid" 15 19 # "Neem screenshot"
    else
        xdotool windowsize "$wid" "$1" "$2"
        xdotool windowmove "$wid" "$3" "$4"
    fi
    sleep 2 # the heartbeat sees the move and the resize; the recapture follows
    read -r ox oy < <(window_origin "$wid")
    read -r cw ch < <(xwininfo -id "$wid" |
        awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
    view=("$((ox + 33))" "$oy" "$((cw - 33))" "$ch")
    echo "Ringwacht's view at ${view[0]},${view[1]}, ${view[2]}x${view[3]}"
}

# teach_slot1 <x> <y> [<shot name>]: slot 1 taught the marker at that screen point off the
# view: its button, "Maak icoon", point, click. With a name, the loupe is shot before the click.
teach_slot1() {
    click_in "$wid" 15 243
    sleep 0.3
    click_in "$wid" 237 260
    sleep 0.3
    xdotool mousemove $(($1 - 3)) $(($2 - 2))
    sleep 0.2
    xdotool mousemove "$1" "$2"
    sleep 0.3
    [ -z "${3:-}" ] || shot "$3"
    xdotool click 1
    sleep 0.5
    [ "$(stat -c %s "$app/icon1.bmp" 2>/dev/null || echo 0)" -gt 0 ] || fail "icon1.bmp not written"
    echo "taught the marker at $1,$2"
}
