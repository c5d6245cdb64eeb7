#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh: installs what is missing, builds and starts Ringwacht.
# Without a display it shows the journey of a typical use on a virtual screen instead and
# leaves its screenshots in out/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
scripts/build.sh --preset dev

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/src/ringwacht
fi

echo "No display: showing Ringwacht's journey on a virtual screen."
exec scripts/demo.sh out/demo
