#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# windows-grab.sh <program.exe> [args...]
# On the current X display: puts a known picture (seeded noise in many colours) on the root
# window, then runs a Windows program under Wine with RINGWACHT_SCREEN_PICTURE naming the
# picture, so the program can compare what it grabs with what lies beneath.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r w h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
convert -seed 11 -size "${w}x${h}" xc:gray +noise Random -depth 8 "PNG24:$work/screen.png"
# display sets the root window's background and exits non-zero; check that it took.
display -window root "$work/screen.png" 2>/dev/null || true
import -window root "$work/shown.png"
[ "$(compare -metric AE "$work/screen.png" "$work/shown.png" null: 2>&1)" = 0 ] ||
    { echo "the picture did not reach the screen" >&2; exit 1; }
export RINGWACHT_SCREEN_PICTURE="Z:$work/screen.png"
export QT_QPA_PLATFORM=windows
"$here/../support/wine-run.sh" "$@"
