// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Windows BMP files. Reading goes through Qt's BMP reader (every depth, run-length coding,
// the old 12-byte core header) after checking the headers ourselves, so a bad file gives
// the error the user must see:
//  - EInvalidGraphic "Bitmap image is not valid": the file does not start with "BM", or its
//    header is not one of a bitmap;
//  - EFileError naming the file: the data ends before the header or pixels it announces.
// The image comes back in QImage::Format_RGB32. A 0-byte file is an empty image.
// A picture of more than MaxBmpPixels pixels (2048 x 2048) is not valid: no template is that
// large, and a few bytes of run-length code could otherwise claim gigabytes.
constexpr qint64 MaxBmpPixels = qint64(2048) * 2048;
QImage decodeBmp(const QByteArray& data, const QString& fileName);

// An uncompressed 32-bit BMP of the image (blue, green, red and a reserved zero byte per
// pixel, rows bottom-up, no colour table): 1078 bytes for 16 x 16. Qt's own writer writes
// 24 bits. An empty image gives no bytes.
QByteArray encodeBmp32(const QImage& source);
