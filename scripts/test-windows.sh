#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test-windows.sh: runs the Windows build's tests (build-windows, see `cmake --preset
# windows`) under Wine: the window tests in one Wine session on an X server of their own,
# then the screen tests, each of which starts its own. RINGWACHT_QT_MINGW names the Qt they
# run against, RINGWACHT_TESSERACT_MINGW the Tesseract whose language data they read.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${RINGWACHT_QT_MINGW:=$(scripts/build-qt-mingw.sh)}"
: "${RINGWACHT_TESSERACT_MINGW:=$(scripts/build-tesseract-mingw.sh)}"
# Wine reads the Linux file system as drive Z:.
TESSDATA_PREFIX="Z:$RINGWACHT_TESSERACT_MINGW/share/tessdata"
export RINGWACHT_QT_MINGW TESSDATA_PREFIX
tests/support/with-xserver.sh bare tests/support/wine-session.sh \
    ctest --test-dir build-windows -LE x11 -j2 --output-on-failure
ctest --test-dir build-windows -L x11 --output-on-failure
