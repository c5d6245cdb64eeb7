// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The text engine's language data file (eng.traineddata), read by the program itself as it
// reads its other files: only a regular file (also behind a link), at most a cap, and its
// table of parts checked before the engine is given it.
struct LanguageDataFile {
    // The English data Tesseract ships is about 23 MB (its fast variant 4 MB); the cap leaves
    // room for a larger variant and keeps a wrong file (a disk image, a link to a device) out
    // of memory.
    static constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;

    QByteArray bytes;
    QString failure; // why the file cannot be used, naming it; empty when it can

    // Reads `fileName`, which exists (or is a link). A fault is told in `failure` and leaves
    // `bytes` empty.
    static LanguageDataFile read(const QString& fileName);
    // The text of a fault of `fileName`: the file named and why.
    static QString unreadable(const QString& fileName, const QString& reason);
};
