// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Bitmap.h"

#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"
#include "platform/files/BmpFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Bitmap::Bitmap(const QImage& pixels)
    : m_image(pixels.isNull() ? QImage() : pixels.convertToFormat(QImage::Format_RGB32)) {}

Bitmap Bitmap::loadFromFile(const QString& fileName) {
    const auto cannotOpen = [&fileName](const QString& reason) {
        return EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), reason));
    };
    // Only a regular file (also behind a link): a pipe would block the program and a device
    // would never end.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        throw cannotOpen(QStringLiteral("It is not a regular file."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotOpen(file.errorString());
    Bitmap bitmap;
    // At most one byte past the cap, and no more than the file holds: that byte shows a file
    // larger than the cap, also one still growing.
    bitmap.m_fileBytes = file.read(qMin(file.size(), MaxFileBytes) + 1);
    if (bitmap.m_fileBytes.size() > MaxFileBytes)
        throw cannotOpen(QStringLiteral("It is larger than the %1 MB a template may have.")
                             .arg(MaxFileBytes / (qint64(1024) * 1024)));
    bitmap.m_image = decodeBmp(bitmap.m_fileBytes, fileName);
    bitmap.m_fromFile = true;
    return bitmap;
}

QByteArray Bitmap::encoded() const {
    return m_fromFile ? m_fileBytes : encodeBmp32(m_image);
}

void Bitmap::saveToFile(const QString& fileName) const {
    const QString failure = writeFileAtomically(fileName, encoded());
    if (!failure.isEmpty())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(fileName), failure));
}
