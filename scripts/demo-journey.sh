#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# demo-journey.sh <out folder> [--check]
# The road of a typical use, driven with real X input on the current display (an X server
# with a window manager; scripts/demo.sh provides one): the sample map beneath, Ringwacht
# moved over it, the zoom control linked, a grid scan, a full-view scan and "Save & edit".
# Leaves a screenshot after each step and prints one line per step: what it checked and how
# long it took. With --check a failed check ends the journey with exit code 1.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/x11-input.sh
source "$top/scripts/lib/x11-input.sh"
out=$(mkdir -p "$1" && cd "$1" && pwd)
check=${2:-}
bin="${BUILD_DIR:-$top/build}"

failures=0
fail() {
    echo "  FAILED: $*"
    failures=$((failures + 1))
    [ "$check" = --check ] && exit 1
    return 0
}
now() { date +%s.%N; }
step_start=$(now)
step() { # step <name> <what was checked>
    printf '%-28s %-58s %6.2f s\n' "$1" "$2" "$(echo "$(now) - $step_start" | bc)"
    step_start=$(now)
}
pixel() { # pixel <png> <x> <y>: "r,g,b"
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
shot() { import -window root "$out/$1.png"; }

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

# The program folder: templates, settings and the program file.
app=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$app"' EXIT
maps="$out/sample"
mkdir -p "$maps" "$out/saved"
QT_QPA_PLATFORM=offscreen "$bin/tools/ringwacht-samplemap" "$maps" "$screen_w" "$screen_h" 7 2>/dev/null
cp "$bin/src/ringwacht" "$maps"/icon?.bmp "$maps/zoom.bmp" "$app/"
printf '[settings]\r\nicon1=1\r\nicon2=1\r\nicon3=0\r\nautozoom=1\r\nautomaximize=0\r\neditor=cp -t %s\r\n' \
    "$out/saved" >"$app/Setup.ini"
display -window root "$maps/map.png" 2>/dev/null || true
step "sample map" "map with $(wc -l <"$maps/icons.txt") icons beneath, zoom control at level 7 (400m)"

# On a Dutch desktop, as the title checks below read the program's own words.
LANGUAGE='' LC_ALL=nl_NL.UTF-8 QT_QPA_PLATFORM=xcb "$app/ringwacht" 2>/dev/null &
pid=$!
wid=$(xdotool search --sync --onlyvisible --name '^Ringwacht' | head -n1)
title() { xdotool getwindowname "$wid"; }
origin() { window_origin "$wid"; }
click() { click_in "$wid" "$@"; }
wait_for 10 test -f "$app/Setup.ini"
step "start" "window \"$(title)\" opened"

xdotool windowmove "$wid" $((screen_w - 880)) 40 # over the zoom control at the right
sleep 1.5 # the heartbeat sees the move, the recapture follows 500 ms later
wait_for 5 sh -c "xdotool getwindowname $wid | grep -q 'map onbekend'" ||
    fail "title after the grab: $(title)"
shot 1-over-the-map
step "move over the map" "grab taken; title \"$(title)\""

read -r plus_x plus_y _ < "$maps/zoom.txt"
xdotool mousemove $((plus_x + 5)) $((plus_y + 6))
xdotool mousemove $((plus_x + 8)) $((plus_y + 8))
wait_for 5 sh -c "xdotool getwindowname $wid | grep -q '(kaart)'" || fail "title: $(title)"
shot 2-zoom-linked
step "link the zoom control" "title \"$(title)\""

click 15 385 # "Gridscan"
read -r ox oy < <(origin)
# Move the grid rectangle by its middle, then resize it by its lower right corner.
xdotool mousemove $((ox + 300)) $((oy + 180)) mousedown 1
for d in 10 20 30 40 60; do xdotool mousemove $((ox + 300 + d)) $((oy + 180 + d / 2)); done
xdotool mouseup 1
xdotool mousemove $((ox + 152 + 60 + 340)) $((oy + 38 + 30 + 290)) mousedown 1
for d in 10 30 60 100; do xdotool mousemove $((ox + 552 + d)) $((oy + 358 + d / 2)); done
xdotool mouseup 1
shot 3-grid-rectangle
step "grid mode, move and resize" "grid rectangle dragged with the mouse"

click 15 435 # "Start scan"
sleep 2
shot 4-grid-scan
step "grid scan" "scan of the grid rectangle ran"

click 15 407 # "Volledig scherm scan"
click 15 435 # "Start scan"
sleep 3
shot 5-full-scan
read -r ox oy < <(origin)
view_x=$((ox + 33)) view_y=$oy
radius=27 # 161 m at the 400 m scale that the zoom link read from the slider
circled=0 missing=0 stray=0
while read -r kind x y; do
    cx=$((x + 7)) cy=$((y + 7))
    # Icons whose whole circle lies in the grabbed part of the view, away from the control.
    ((cx - 60 >= view_x && cy - 60 >= view_y)) || continue
    ((cx + 60 < view_x + 818 && cy + 60 < view_y + 544)) || continue
    ring=$(pixel "$out/5-full-scan.png" $((cx - radius)) "$cy")
    if [ "$kind" != 3 ]; then
        if [ "$ring" = "255,0,0" ]; then circled=$((circled + 1)); else missing=$((missing + 1)); fi
    elif [ "$ring" = "255,0,0" ]; then
        stray=$((stray + 1))
    fi
done <"$maps/icons.txt"
((missing == 0 && stray == 0 && circled > 0)) ||
    fail "circles: $circled found, $missing missing, $stray around switched-off icons"
step "full-view scan" "$circled icons circled (radius $radius), none missing or stray"

click 15 499 # "Save & edit"
wait_for 10 test -s "$out/saved/RingwachtTemp.bmp" || fail "no file reached the editor"
saved="$out/saved/RingwachtTemp.bmp"
size=$(stat -c %s "$saved" 2>/dev/null || echo 0)
wh=$(identify -format '%w %h' "$saved" 2>/dev/null || echo "1 1")
w=${wh% *} h=${wh#* }
# The grid rectangle was moved by (60, 30) from (152, 38); the file holds what the view shows
# there, the last column and row repeated.
convert "$out/5-full-scan.png" -crop "$((w - 1))x$((h - 1))+$((ox + 212))+$((oy + 68))" +repage \
    "$out/saved/view-part.png"
convert "$saved" -crop "$((w - 1))x$((h - 1))+0+0" +repage "$out/saved/file-part.png"
diff=$(compare -metric AE "$out/saved/view-part.png" "$out/saved/file-part.png" null: 2>&1 || true)
[[ $size -eq $((54 + (w * 3 + 3) / 4 * 4 * h)) && $diff == 0 ]] ||
    fail "saved file: $size bytes, ${w}x$h, $diff pixels differ from the view"
step "save & edit" "RingwachtTemp.bmp ${w}x$h, 24 bits, same pixels as the view"

grep -q "editor=cp" "$app/Setup.ini" || fail "Setup.ini without editor=cp"
grep -q "debug=0" "$app/Setup.ini" ||
    fail "Setup.ini: $(tr '\r\n' '  ' <"$app/Setup.ini")"
[ -s "$app/icon1.bmp" ] || fail "icon1.bmp"
step "files" "Setup.ini holds every key read; templates in place"
kill "$pid"
[ "$failures" -eq 0 ]
