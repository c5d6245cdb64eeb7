// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SpecialFiles.h"

#include "support/PosixFiles.h"

#include <QDir>
#include <QFile>

// Makes one file per call, with `kind` choosing the branch, and answers with a null text or the
// reason it could not. Kinds that need POSIX files are turned down before anything is created. A
// kind not named in any branch is made like "over".
QString makeSpecialFile(const QString& kind, const QString& path, qint64 capBytes,
                        const QByteArray& start) {
    if (kind == QLatin1String("fifo"))
        return makeNamedPipe(QFile::encodeName(path).constData()) ? QString()
                                                                  : "no named pipes here";
    if (kind == QLatin1String("zero") || kind == QLatin1String("dangling")) {
        if (!hasPosixFiles())
            return "no device files or links here";
        // The dangling link points at a name next to it that is not created here.
        const QString target = kind == QLatin1String("zero") ? QStringLiteral("/dev/zero")
                                                             : path + QStringLiteral(".gone");
        return QFile::link(target, path) ? QString() : "the link could not be made";
    }
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path) ? QString() : "the folder could not be made";
    if (kind == QLatin1String("sparse") && !hasPosixFiles())
        return "no sparse files here: a 2 GB file would be written in full";
    QFile file(path);
    // `start` goes in first and resize() then extends the file. The qint64 keeps 2 << 30 from
    // overflowing a 32-bit int.
    if (!file.open(QIODevice::WriteOnly) || file.write(start) != start.size() ||
        !file.resize(kind == QLatin1String("sparse") ? (qint64(2) << 30) : capBytes + 1))
        return "the file could not be made";
    return QString();
}
