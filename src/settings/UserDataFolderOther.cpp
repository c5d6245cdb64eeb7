// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UserDataFolder.h"

#include <QDir>
#include <QStandardPaths>

// The system's own data folder for the user (on Windows the local application data).
UserDataFolder userDataFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {QString(), QStringLiteral("The folder for Ringwacht's settings cannot be found: "
                                          "the system names no data folder for this user")};
    return {QDir(base).filePath(QStringLiteral("Ringwacht")), QString()};
}
