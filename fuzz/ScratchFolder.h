// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <QByteArray>
#include <QDir>
#include <QFile>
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

// Writes `content` to `fileName` in full; a fuzz run that cannot write its scratch files ends.
inline void storeScratchFile(const QString& fileName, const QByteArray& content) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        std::abort();
}

// How a target lays out the file its reader is handed: the file itself, a link to it, a file
// one byte over the reader's cap, or a link to nothing.
enum class FileLayout { Plain, LinkToFile, OverTheCap, LinkToNothing };

// Lays `content` out at `fileName` as `layout` says, links pointing at `target` (both removed
// first); a file over the cap is `capBytes` + 1 bytes long, starting with `content`.
inline void layScratchFile(FileLayout layout, const QString& fileName, const QString& target,
                           const QByteArray& content, qint64 capBytes) {
    QFile::remove(fileName);
    QFile::remove(target);
    switch (layout) {
    case FileLayout::Plain:
        storeScratchFile(fileName, content);
        break;
    case FileLayout::LinkToFile:
        storeScratchFile(target, content);
        if (!QFile::link(target, fileName))
            std::abort();
        break;
    case FileLayout::OverTheCap: {
        storeScratchFile(fileName, content);
        QFile file(fileName);
        if (!file.resize(capBytes + 1))
            std::abort();
        break;
    }
    case FileLayout::LinkToNothing:
        if (!QFile::link(target, fileName))
            std::abort();
        break;
    }
}
