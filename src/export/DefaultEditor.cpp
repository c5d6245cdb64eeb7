// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/EditorLaunch.h"

// The build names the platform's picture program: Paint on Windows, elsewhere xdg-open, which
// hands the picture to the desktop's own image program.
QString defaultImageEditor() {
    return QStringLiteral(RINGWACHT_DEFAULT_EDITOR);
}
