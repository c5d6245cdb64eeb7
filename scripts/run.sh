#!/bin/bash
# run.sh: installs what is missing, builds and starts Ringwacht.
# Without a display it starts the program on a virtual screen with a window manager and
# leaves a screenshot in out/ringwacht.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
scripts/build.sh

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/src/ringwacht
fi

scripts/install-deps.sh demo
echo "No display: starting Ringwacht on a virtual screen."
mkdir -p out
exec tests/support/with-xserver.sh openbox bash -c '
    build/src/ringwacht & pid=$!
    sleep 3
    import -window root out/ringwacht.png
    kill $pid
    echo "Screenshot: out/ringwacht.png"'
