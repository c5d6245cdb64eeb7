#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# update-translations.sh: brings translations/*.ts up to date with the texts in src/ (Qt's
# lupdate): new texts come in unfinished, texts no longer in the code go. Translate the
# unfinished ones (Qt Linguist, or by hand) before committing; CTest's translations_complete
# fails while any is left.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -no-obsolete -locations none src -ts translations/ringwacht_*.ts
