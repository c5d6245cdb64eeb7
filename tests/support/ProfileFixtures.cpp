// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProfileFixtures.h"

#include "platform/files/ProfileFile.h"

#include <QStringEncoder>

// Builds settings files as bytes: text encoded behind a byte order mark, and a file padded to a
// chosen length.
QByteArray utf16File(const QString& text, bool bigEndian) {
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

QByteArray fileNearTheCap(qint64 spare, bool utf16) {
    const QString head = QStringLiteral("[settings]\r\nicon1=1\r\n;");
    const QString tail = QStringLiteral("\r\n");
    const int unit = utf16 ? 2 : 1;
    // Head and tail are 24 characters: 24 bytes in Latin-1, 2 + 48 = 50 in UTF-16. There the rest
    // is halved, so an odd `spare` would lose a byte.
    const qint64 fixed = utf16 ? 2 + (head.size() + tail.size()) * 2 : head.size() + tail.size();
    const QString text =
        head + QString((ProfileFile::MaxFileBytes - spare - fixed) / unit, 'x') + tail;
    return utf16 ? utf16File(text) : text.toLatin1();
}
