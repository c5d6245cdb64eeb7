// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Color.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture as a button or template holds it: pixels (Format_RGB32) and, when it was read
// from a file, that file's bytes, so saving it again writes the file exactly as it was read
// (its pixel depth, colour table and run-length coding included). A bitmap made in memory is
// saved as an uncompressed 32-bit BMP. An empty bitmap has no pixels and saves as 0 bytes.
class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(const QImage& pixels);

    // The largest file read: 16 MiB holds a 2048 x 2048 picture at 32 bits, far more than any
    // template needs.
    static constexpr qint64 MaxFileBytes = qint64(16) * 1024 * 1024;

    // Reads a BMP file. Raises EFileError naming the file (it cannot be opened, it is no
    // regular file, it is larger than MaxFileBytes, or it is cut short) or EInvalidGraphic.
    static Bitmap loadFromFile(const QString& fileName);

    // Writes to a temporary file renamed over fileName, so a failure leaves the old file.
    // Raises EFileError "Cannot create file ..." naming the file.
    void saveToFile(const QString& fileName) const;

    bool isEmpty() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const QImage& image() const { return m_image; }
    const QByteArray& fileBytes() const { return m_fileBytes; }

    // The colour of pixel (x, y); InvalidColor outside the bitmap or when it is empty.
    TColor pixel(int x, int y) const { return pixelColor(m_image, x, y); }

    // The bytes a save writes.
    QByteArray encoded() const;

private:
    QImage m_image;
    QByteArray m_fileBytes; // empty for a bitmap made in memory
    bool m_fromFile = false;
};
