#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# windows-zip.sh <Windows build folder>
# The zip a user downloads, end to end on the current X display: packed from the build,
# unpacked into an empty folder and started under Wine from a fresh prefix, with nothing
# else on the DLL path. The window must open, write its Setup.ini and show in its capture
# view the known picture that lies beneath it. With OUT_DIR set, the screenshot stays there.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/x11-input.sh
source "$top/scripts/lib/x11-input.sh"
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

zip=$("$top/scripts/package-windows.sh" "$1" "$work")
echo "packed $(basename "$zip"), $(stat -c %s "$zip") bytes"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
app="$work/unpacked/Ringwacht"
# The language data for the scale bar, which the program reads at its first grab (a missing
# file would put up a message over the view).
[ "$(stat -c %s "$app/tessdata/eng.traineddata" 2>/dev/null || echo 0)" -gt 1000000 ] ||
    fail "no tessdata/eng.traineddata in the zip"

# The licences of Ringwacht and of every part it carries.
for licence in Ringwacht-GPL-3.0 Qt-LGPL-3.0 Qt-copyright MinGW-GCC-runtime-copyright \
    MinGW-w64-winpthreads-copyright Tesseract-Apache-2.0 Leptonica-license tessdata-eng-copyright; do
    [ -s "$app/licenses/$licence.txt" ] || fail "no licenses/$licence.txt in the zip"
done
grep -q 'GNU General Public License, versie 3' "$app/LEESMIJ.txt" || fail "LEESMIJ.txt names no licence"
# Qt's own texts in German, for a German Windows (the file dialog, a message box's buttons).
[ -s "$app/translations/qtbase_de.qm" ] || fail "no translations/qtbase_de.qm in the zip"

read -r w h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
convert -seed 5 -size "${w}x${h}" xc:gray +noise Random -depth 8 "PNG24:$work/screen.png"
display -window root "$work/screen.png" 2>/dev/null || true # sets the background, exits 1

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
start=$(date +%s)
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
echo "fresh Wine prefix in $(($(date +%s) - start)) s"
(cd "$app" && exec /usr/lib/wine/wine64 ./ringwacht.exe) >"$work/ringwacht.log" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Ringwacht' | head -n1) ||
    fail "no window"
wait_for 20 test -s "$app/Setup.ini" || fail "no Setup.ini"
grep -q 'automaximize=1' "$app/Setup.ini" || fail "Setup.ini: $(tr '\r\n' '  ' <"$app/Setup.ini")"
click_in "$wid" 15 19 # "Neem screenshot"; with automaximize=1 only the button grabs
sleep 3                # the window maximises after the grab

# The capture view (right of the 33-pixel toolbar) shows the picture beneath, pixel for
# pixel; its last column and row stay white. Over the picture's first rows (band pixels are left
# out of the comparison) lie two lines: along the view's top the amber one saying the scale is
# not measured (no scale bar is in sight), under it the dark one saying how to teach an icon.
read -r ox oy < <(window_origin "$wid")
read -r cw ch < <(xwininfo -id "$wid" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
band=64
vw=$((cw - 33 - 1)) vh=$((ch - 1 - band))
((vw > 100 && vh > 100)) || fail "capture view ${vw}x$vh"
import -window root "$work/shot.png"
[ -n "${OUT_DIR:-}" ] && mkdir -p "$OUT_DIR" && cp "$work/shot.png" "$work/screen.png" "$OUT_DIR/"
convert "$work/shot.png" -crop "${vw}x$vh+$((ox + 33))+$((oy + band))" +repage "$work/view.png"
convert "$work/screen.png" -crop "${vw}x$vh+$((ox + 33))+$((oy + band))" +repage \
    "$work/beneath.png"
wrong=$(compare -metric AE "$work/view.png" "$work/beneath.png" null: 2>&1 || true)
[ "$wrong" = 0 ] || fail "$wrong of $((vw * vh)) pixels of the view differ from the picture beneath"
# The lines (the picture is noise of every grey): amber along the top, dark under it.
amber=$(convert "$work/shot.png" -crop "${vw}x8+$((ox + 33))+$((oy + 2))" +repage \
    -format '%[fx:mean.r] %[fx:mean.b]' info:)
awk -v m="$amber" 'BEGIN { split(m, c, " "); exit !(c[1] > 0.8 && c[2] < 0.3) }' ||
    fail "no amber line on the unmeasured scale (red, blue $amber)"
dark=$(convert "$work/shot.png" -crop "${vw}x6+$((ox + 33))+$((oy + 27))" +repage \
    -colorspace gray -format '%[fx:mean]' info:)
awk -v m="$dark" 'BEGIN { exit !(m < 0.3) }' || fail "no line on teaching an icon (mean $dark)"
echo "window at $ox,$oy, client ${cw}x$ch: the view shows the picture beneath, 0 of $((vw * vh)) pixels wrong"
