#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# demo.sh [out folder]: installs what is missing, builds, and shows the journey of a typical
# use on a virtual screen (Xvfb with openbox), leaving screenshots in out/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test demo
scripts/build.sh --preset dev >/dev/null
XVFB_SCREEN=1280x800x24 tests/support/with-xserver.sh openbox \
    scripts/demo-journey.sh "${1:-out/demo}"
echo "Screenshots: ${1:-out/demo}"
