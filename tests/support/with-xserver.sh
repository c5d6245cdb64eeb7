#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-xserver.sh <session> <command...>
# Runs a command on an X server of its own: Xvfb, with nothing else ("bare"), with the
# openbox window manager ("openbox"), or with openbox and the xcompmgr compositor
# ("openbox-xcompmgr"). -noreset keeps the root window's picture when clients leave.
# XFT_DPI=<dpi> sets the desktop's Xft.dpi resource before the command starts.
set -euo pipefail
session=$1
shift

for tool in Xvfb xprop; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

fdfile=$(mktemp)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -f "$fdfile"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${XVFB_SCREEN:-1280x800x24}" 3>"$fdfile" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
done
DISPLAY=":$(head -n1 "$fdfile")"
export DISPLAY

# The desktop's scale as desktops announce it to X programs: Xft.dpi in the resources.
if [ -n "${XFT_DPI:-}" ]; then
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$XFT_DPI"
fi

case "$session" in
bare) ;;
openbox | openbox-xcompmgr)
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    if [ "$session" = openbox-xcompmgr ]; then
        xcompmgr -c -f >/dev/null 2>&1 &
        pids+=($!)
        sleep 0.5
    fi
    ;;
*)
    echo "unknown session $session" >&2
    exit 2
    ;;
esac

export QT_QPA_PLATFORM=xcb
# As the program itself does: the window is never scaled, one screen pixel per window pixel.
export QT_ENABLE_HIGHDPI_SCALING=0
export RINGWACHT_TEST_SESSION="$session"
"$@"
