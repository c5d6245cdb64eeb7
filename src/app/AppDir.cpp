/*
 * Shortens the path from its end; without a separator nothing remains.
 */
#include "app/AppDir.h"

QString appDirOf(const QString& exeName) {
    QString dir = exeName;
    while (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return dir;
}
