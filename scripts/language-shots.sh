#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# language-shots.sh <out folder>: the first start in each language the program speaks, on the
# current X display (a server with a window manager: tests/support/with-xserver.sh openbox).
# Per language a picture of the window at its first start with its guide, and one with the
# icon panel open and the longest toolbar hint shown: first-start-<code>.png and
# icon-panel-<code>.png, cut to the window.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/x11-input.sh
source "$top/scripts/lib/x11-input.sh"
out=$(mkdir -p "$1" && cd "$1" && pwd)
bin="${BUILD_DIR:-$top/build}"

app=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$app"' EXIT
xsetroot -solid '#b8c8b0' 2>/dev/null || true

for code in nl en de; do
    rm -rf "${app:?}"/*
    cp "$bin/src/ringwacht" "$app/"
    printf '[settings]\r\nlanguage=%s\r\n' "$code" >"$app/Setup.ini"
    QT_QPA_PLATFORM=xcb "$app/ringwacht" 2>/dev/null &
    pid=$!
    wid=$(xdotool search --sync --onlyvisible --name '^Ringwacht' | head -n1)
    sleep 1
    read -r ox oy < <(window_origin "$wid")
    window=852x545+$ox+$oy
    import -window root -crop "$window" +repage "$out/first-start-$code.png"
    click_in "$wid" 15 243 # the first slot: the icon panel opens
    xdotool mousemove $((ox + 15)) $((oy + 467)) # over the ruler: its hint
    sleep 1.5
    import -window root -crop "$window" +repage "$out/icon-panel-$code.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    echo "$code: $out/first-start-$code.png $out/icon-panel-$code.png"
done
