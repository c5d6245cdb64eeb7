// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/XdgDataHome.h"

namespace {

// The path without separators at its end; the root stays. (QDir::cleanPath would keep a
// leading "//" on Windows, where it names a network share.)
QString trimmed(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Absolute as the XDG rules mean it: from the root. (QDir would also take a Qt resource path.)
bool isAbsolute(const std::optional<QString>& value) {
    return value && value->startsWith(QLatin1Char('/'));
}

// What is wrong with the variable `name` for a folder: not set, empty or relative.
QString fault(const char* name, const std::optional<QString>& value) {
    if (!value)
        return QStringLiteral("%1 is not set").arg(QLatin1String(name));
    if (value->isEmpty())
        return QStringLiteral("%1 is empty").arg(QLatin1String(name));
    return QStringLiteral("%1 (\"%2\") is not an absolute path").arg(QLatin1String(name), *value);
}

} // namespace

XdgDataHome xdgDataHome(const std::optional<QString>& home,
                        const std::optional<QString>& dataHome) {
    if (isAbsolute(dataHome))
        return {trimmed(*dataHome), QString()};
    if (isAbsolute(home)) {
        const QString base = trimmed(*home);
        return {(base == QLatin1String("/") ? QString() : base) + QStringLiteral("/.local/share"),
                QString()};
    }
    QString problem = fault("HOME", home);
    // A relative XDG_DATA_HOME is named too: the user may have meant it to count.
    if (dataHome && !dataHome->isEmpty())
        problem += QStringLiteral(" and ") + fault("XDG_DATA_HOME", dataHome);
    return {QString(), problem};
}
