/*
 * Gives a bare program name, leaving Windows to find its folder.
 */
#include "export/EditorLaunch.h"

QString defaultImageEditor() {
    return QStringLiteral("mspaint.exe");
}
