#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A folder of the fuzz run's own for the files a target writes, in memory where the system has
// it (/dev/shm), since the program's writes go through to the disk. Removed at exit.
inline QString scratchPath(const QString& fileName) {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/ringwacht-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/ringwacht-fuzz-XXXXXX"));
    return dir.path() + QLatin1Char('/') + fileName;
}
