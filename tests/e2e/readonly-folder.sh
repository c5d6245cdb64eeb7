#!/bin/bash
# readonly-folder.sh: Ringwacht started from a program folder it cannot write shows the write
# error and keeps running. Runs on the current display (with a window manager). Root writes
# anywhere, so as root the program runs as the user nobody.
set -euo pipefail
bin="${BUILD_DIR:?}/src/ringwacht"
app=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$app"' EXIT
cp "$bin" "$app/"
chmod 0555 "$app"
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(runuser -u nobody --)

QT_QPA_PLATFORM=xcb HOME=/tmp "${as_user[@]}" "$app/ringwacht" 2>/dev/null &
pid=$!
# Start-up stops at its first settings write and shows the error before the window opens.
box=$(xdotool search --sync --onlyvisible --name '^Ringwacht$' | head -n1)
width=$(xwininfo -id "$box" | awk '/Width:/ {print $2}')
[ "$width" -lt 800 ] || { echo "expected the error box first, found a window $width wide"; exit 1; }
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
for _ in $(seq 50); do
    main=$(xdotool search --onlyvisible --name '^Ringwacht$' | head -n1 || true)
    [ -n "$main" ] && [ "$(xwininfo -id "$main" | awk '/Width:/ {print $2}')" -ge 800 ] && break
    sleep 0.1
done
[ -n "${main:-}" ] || { echo "the main window did not open after the error"; exit 1; }
sleep 1
kill -0 "$pid" || { echo "Ringwacht ended"; exit 1; }
[ ! -e "$app/Setup.ini" ] || { echo "Setup.ini was written"; exit 1; }
echo "write error shown; window open and running"
