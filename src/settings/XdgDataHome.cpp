#include "settings/XdgDataHome.h"

#include <QDir>

namespace {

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
        return {QDir::cleanPath(*dataHome), QString()};
    if (isAbsolute(home))
        return {QDir::cleanPath(*home + QStringLiteral("/.local/share")), QString()};
    QString problem = fault("HOME", home);
    // A relative XDG_DATA_HOME is named too: the user may have meant it to count.
    if (dataHome && !dataHome->isEmpty())
        problem += QStringLiteral(" and ") + fault("XDG_DATA_HOME", dataHome);
    return {QString(), problem};
}
