#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# debian-package.sh <package.deb>
# The Debian package as a user gets it, on the current X display (with a window manager):
# lintian finds no error in it, its AppStream metadata and desktop entry are valid; unpacked
# into a folder of its own, the program starts from there with a fresh home, shows the picture
# beneath after the camera, keeps its files in the user's data folder (none beside the
# program) and exits cleanly when its window is closed.
set -euo pipefail
# shellcheck source=scripts/lib/x11-input.sh
source "$(dirname "$0")/../../scripts/lib/x11-input.sh"
deb=$(realpath "$1")
work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    [ ! -f "$work/ringwacht.log" ] || tail -20 "$work/ringwacht.log" >&2
    exit 1
}

# Checked as Debian checks packages (lintian refuses nothing but errors here).
lintian --tag-display-limit 0 --fail-on error "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian found errors"
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml ||
    fail "the AppStream metadata is not valid"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop ||
    fail "the desktop entry is not valid"
[ -f "$work/root/usr/share/icons/hicolor/scalable/apps/nl.ringwacht.Ringwacht.svg" ] ||
    fail "no icon in the hicolor theme"

# A picture on the root window that the grab must show.
read -r w h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
convert -seed 5 -size "${w}x${h}" xc:gray +noise Random -depth 8 "PNG24:$work/screen.png"
display -window root "$work/screen.png" 2>/dev/null || true

mkdir -p "$work/home"
HOME="$work/home" XDG_DATA_HOME='' QT_QPA_PLATFORM=xcb "$work/root/usr/bin/ringwacht" \
    >"$work/ringwacht.log" 2>&1 &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ringwacht' | head -n1) ||
    fail "no window"
sleep 1
click_in "$wid" 15 19 # "Neem screenshot": the window maximises itself with the grab
sleep 2
data="$work/home/.local/share/Ringwacht"
[ -f "$data/Setup.ini" ] || fail "no Setup.ini in the user's data folder"
[ "$(ls "$work/root/usr/bin")" = ringwacht ] || fail "files written beside the program"

# The middle of the screen lies in the capture view: it shows the picture beneath.
import -window root "$work/shot.png"
box="200x200+$((w / 2 - 100))+$((h / 2 - 100))"
convert "$work/shot.png" -crop "$box" +repage "$work/shot-middle.png"
convert "$work/screen.png" -crop "$box" +repage "$work/screen-middle.png"
wrong=$(compare -metric AE "$work/shot-middle.png" "$work/screen-middle.png" null: 2>&1 || true)
[ "$wrong" = 0 ] || fail "the view does not show the picture beneath ($wrong pixels differ)"

# Closed as a user closes it: it ends on its own, with success.
xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || fail "Ringwacht did not end when its window was closed"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "Ringwacht ended with status $status"
echo "package clean; the installed program keeps its files in $data and shows the picture beneath"
