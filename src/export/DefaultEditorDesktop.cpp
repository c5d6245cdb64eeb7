#include "export/EditorLaunch.h"

// Paint exists only on Windows; xdg-open hands the picture to the desktop's image program.
QString defaultImageEditor() {
    return QStringLiteral("xdg-open");
}
