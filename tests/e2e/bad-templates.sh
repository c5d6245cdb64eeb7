#!/bin/bash
# bad-templates.sh: Ringwacht started with a broken icon1.bmp beside valid icon2.bmp,
# icon3.bmp and zoom.bmp reports the broken file, opens its window, and a later pick into slot 1
# leaves the three valid files byte for byte; started with icon1.bmp as a named pipe it reports
# the file at once instead of hanging. Runs on the current display (with a window manager).
set -euo pipefail
bin="${BUILD_DIR:?}/src/ringwacht"
app=$(mktemp -d)
pid=
trap 'kill $pid 2>/dev/null || true; rm -rf "$app"' EXIT

fail() {
    echo "FAILED: $*"
    exit 1
}
width_of() { xwininfo -id "$1" | awk '/Width:/ {print $2}'; }
# The error box: a small window titled Ringwacht; confirmed with Return.
confirm_box() {
    local box
    box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ringwacht$' | head -n1) ||
        fail "no error box: $1"
    (($(width_of "$box") < 800)) || fail "expected the error box first: $1"
    xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
}
main_window() {
    local wid
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --name '^Ringwacht$' | head -n1 || true)
        if [ -n "$wid" ] && (($(width_of "$wid") >= 800)); then
            echo "$wid"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
start() {
    QT_QPA_PLATFORM=xcb "$app/ringwacht" 2>/dev/null &
    pid=$!
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cp "$bin" "$app/"
printf '[settings]\r\nautomaximize=0\r\n' >"$app/Setup.ini"
echo "no bitmap at all" >"$app/icon1.bmp"
convert -size 16x16 xc:'#10a040' "BMP3:$app/icon2.bmp"
convert -size 16x16 xc:'#2050c0' -type palette "BMP3:$app/icon3.bmp"
convert -size 16x16 xc:'#c03020' "BMP3:$app/zoom.bmp"
sums=$(cd "$app" && md5sum icon2.bmp icon3.bmp zoom.bmp)

# 1. The broken file stops start-up with its error; the window opens anyway.
start
confirm_box "broken icon1.bmp"
wid=$(main_window) || fail "the main window did not open after the error"
origin() { xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
click() {
    read -r ox oy < <(origin)
    xdotool mousemove $((ox + $1)) $((oy + $2))
    sleep 0.2
    xdotool click 1
    sleep 0.3
}
# A pick into slot 1: its button, "Maak icoon", then a click on the capture view, which writes
# the template files (the recapture after the window opened gave the loupe a grab to show).
click 15 243
click $((33 + 159 + 45)) $((232 + 16 + 12))
click 600 400
picked() { [ "$(head -c 2 "$app/icon1.bmp")" = BM ]; }
for _ in $(seq 50); do
    picked && break
    sleep 0.1
done
picked || fail "the pick did not write icon1.bmp"
(cd "$app" && echo "$sums" | md5sum --quiet -c -) || fail "valid template files were changed"
kill -0 "$pid" || fail "Ringwacht ended"
stop
echo "broken icon1.bmp reported; after a pick icon2.bmp, icon3.bmp and zoom.bmp are unchanged"

# 2. A named pipe is no template file: reported at once, no hang.
rm "$app/icon1.bmp"
mkfifo "$app/icon1.bmp"
start
confirm_box "icon1.bmp as a named pipe"
main_window >/dev/null || fail "the main window did not open after the pipe was reported"
kill -0 "$pid" || fail "Ringwacht ended"
stop
echo "named pipe as icon1.bmp reported; window open and running"
