// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UserDataFolder.h"

#include "settings/XdgDataHome.h"

#include <optional>
#include <QDir>

namespace {

std::optional<QString> variable(const char* name) {
    // Unset and empty stay apart here, because xdgDataHome() words the two differently in its
    // problem text.
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

} // namespace

UserDataFolder userDataFolder() {
    const XdgDataHome base = xdgDataHome(variable("HOME"), variable("XDG_DATA_HOME"));
    if (base.folder.isEmpty())
        return {QString(), QStringLiteral("The folder for Ringwacht's settings cannot be found: "
                                          "%1. Set HOME or XDG_DATA_HOME to an absolute folder")
                               .arg(base.problem)};
    // With HOME at /home/a and XDG_DATA_HOME unset, this gives /home/a/.local/share/Ringwacht.
    return {QDir(base.folder).filePath(QStringLiteral("Ringwacht")), QString()};
}
