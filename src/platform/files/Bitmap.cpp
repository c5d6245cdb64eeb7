#include "platform/files/Bitmap.h"

#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"
#include "platform/files/BmpFile.h"

#include <QDir>
#include <QFile>

Bitmap::Bitmap(const QImage& pixels)
    : m_image(pixels.isNull() ? QImage() : pixels.convertToFormat(QImage::Format_RGB32)) {}

Bitmap Bitmap::loadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    Bitmap bitmap;
    bitmap.m_fileBytes = file.readAll();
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
