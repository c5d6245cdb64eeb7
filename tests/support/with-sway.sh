#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-sway.sh <command...>
# Runs a command in a headless Wayland session of its own: sway with one output of
# SWAY_OUTPUT (default 1280x800) at scale SWAY_SCALE (default 1), a private session bus,
# PipeWire and the desktop's portals (xdg-desktop-portal with its wlr and gtk backends), as a
# Wayland desktop runs its programs. The command runs with QT_QPA_PLATFORM=wayland and
# SWAYSOCK set, so it can ask sway where its windows are. sway refuses to run as root: run
# as root, the session runs as the user nobody, in a folder of its own; the command and its
# files must be readable by every user. Variables named RINGWACHT_* and BUILD_DIR pass in.
set -euo pipefail

for tool in sway swaymsg pipewire dbus-run-session /usr/libexec/xdg-desktop-portal \
    /usr/libexec/xdg-desktop-portal-wlr; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

if [ "${1:-}" != --inside ]; then
    root=$(mktemp -d /tmp/ringwacht-sway.XXXXXX)
    chmod 755 "$root"
    mkdir -m 700 "$root/run"
    mkdir -m 755 "$root/home"
    user_switch=()
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody:nogroup "$root/run" "$root/home"
        user_switch=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    # The wlr backend always writes its picture to /tmp/out.png: one left by another user
    # could not be written over.
    rm -f /tmp/out.png
    passed=()
    while IFS='=' read -r name _; do
        case "$name" in RINGWACHT_* | BUILD_DIR | SWAY_*) passed+=("$name=${!name}") ;; esac
    done < <(env)
    status=0
    # A clean PATH: the portal backends start helpers by name, and shims of language
    # version managers in PATH have broken them.
    "${user_switch[@]}" env -i PATH=/usr/bin:/bin HOME="$root/home" \
        XDG_RUNTIME_DIR="$root/run" LANG=C.UTF-8 "${passed[@]}" \
        dbus-run-session -- "$0" --inside "$@" || status=$?
    rm -rf "$root" /tmp/out.png 2>/dev/null || true
    exit "$status"
fi
shift

pids=()
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

export XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
cat >"$HOME/sway.conf" <<CONF
output HEADLESS-1 resolution ${SWAY_OUTPUT:-1280x800} position 0 0 scale ${SWAY_SCALE:-1}
output HEADLESS-1 bg #000000 solid_color
default_border pixel 1
for_window [title=".*"] floating enable
focus_follows_mouse no
CONF
pipewire >"$HOME/pipewire.log" 2>&1 &
pids+=($!)
sway -c "$HOME/sway.conf" >"$HOME/sway.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null && compgen -G "$XDG_RUNTIME_DIR/wayland-?" >/dev/null && break
    sleep 0.05
done
WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-?" | head -n1)")
SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n1)
export WAYLAND_DISPLAY SWAYSOCK
for _ in $(seq 100); do
    swaymsg -t get_outputs >/dev/null 2>&1 && break
    sleep 0.05
done
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP SWAYSOCK

export QT_QPA_PLATFORM=wayland
status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- sway log (tail)" >&2
    tail -n 20 "$HOME/sway.log" >&2
fi
exit "$status"
