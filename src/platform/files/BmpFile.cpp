// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/BmpFile.h"

#include "platform/Exceptions.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int CoreHeaderSize = 12;
constexpr int InfoHeaderSize = 40;

enum Compression : uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3 };

// These read helpers check no bounds: readHeader() must compare the data's size before each group
// of reads.
uint16_t u16(const QByteArray& d, int at) {
    return qFromLittleEndian<uint16_t>(d.constData() + at);
}
uint32_t u32(const QByteArray& d, int at) {
    return qFromLittleEndian<uint32_t>(d.constData() + at);
}
int32_t i32(const QByteArray& d, int at) {
    return qFromLittleEndian<int32_t>(d.constData() + at);
}

[[noreturn]] void invalid() {
    throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
}

[[noreturn]] void cutShort(const QString& fileName) {
    throw EFileError(QStringLiteral("Stream read error: \"%1\" ends before its bitmap does")
                         .arg(QDir::toNativeSeparators(fileName)));
}

struct Header {
    // In 64 bits any 32-bit height can be negated, and the size products do not overflow.
    int64_t width = 0;
    int64_t height = 0; // negative: rows top-down
    int bitCount = 0;
    uint32_t compression = BiRgb;
    uint32_t sizeImage = 0;
    uint32_t pixelOffset = 0;
};

Header readHeader(const QByteArray& data, const QString& fileName) {
    // Without the signature, fewer than 14 bytes count as a file cut short, while a longer one is
    // simply no bitmap.
    if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') {
        if (data.size() < FileHeaderSize)
            cutShort(fileName);
        invalid();
    }
    if (data.size() < FileHeaderSize + 4)
        cutShort(fileName);
    const uint32_t headerSize = u32(data, FileHeaderSize);
    const bool core = headerSize == CoreHeaderSize;
    if (!core && headerSize != InfoHeaderSize && headerSize != 52 && headerSize != 56 &&
        headerSize != 64 && headerSize != 108 && headerSize != 124)
        invalid();
    // Only the sizes accepted above get here, at most 124, so the cast and the sum stay small.
    if (data.size() < FileHeaderSize + int(headerSize))
        cutShort(fileName);

    Header h;
    h.pixelOffset = u32(data, 10);
    const int at = FileHeaderSize;
    int planes;
    // The 12-byte header has unsigned 16-bit dimensions and no compression or image size: those
    // two keep their defaults, and the height cannot be negative.
    if (core) {
        h.width = u16(data, at + 4);
        h.height = u16(data, at + 6);
        planes = u16(data, at + 8);
        h.bitCount = u16(data, at + 10);
    } else {
        h.width = i32(data, at + 4);
        h.height = i32(data, at + 8);
        planes = u16(data, at + 12);
        h.bitCount = u16(data, at + 14);
        h.compression = u32(data, at + 16);
        h.sizeImage = u32(data, at + 20);
    }

    const bool depthOk = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 ||
                         h.bitCount == 16 || h.bitCount == 24 || h.bitCount == 32;
    const bool compressionOk =
        h.compression == BiRgb || (h.compression == BiRle8 && h.bitCount == 8) ||
        (h.compression == BiRle4 && h.bitCount == 4) ||
        (h.compression == BiBitfields && (h.bitCount == 16 || h.bitCount == 32));
    if (planes != 1 || !depthOk || !compressionOk || h.width <= 0 || h.height == 0 ||
        h.width > 32768 || h.height > 32768 || h.height < -32768)
        invalid();
    if (h.compression != BiRgb && h.compression != BiBitfields && h.height < 0)
        invalid(); // run-length coded bitmaps are always bottom-up
    // A few bytes of run-length code can announce a huge picture; no template is one.
    if (h.width * (h.height < 0 ? -h.height : h.height) > MaxBmpPixels)
        invalid();
    return h;
}

// How many bytes the file must hold for the pixels the header announces.
int64_t requiredSize(const Header& h) {
    // The length of run-length code does not follow from the dimensions, so the header's own
    // figure is taken. With a sizeImage of 0 the check only asks that the pixel offset is not past
    // the end of the data.
    if (h.compression == BiRle8 || h.compression == BiRle4)
        return int64_t(h.pixelOffset) + h.sizeImage;
    // Rows are padded to whole 4-byte words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const int64_t rowBytes = ((h.width * h.bitCount + 31) / 32) * 4;
    const int64_t rows = h.height < 0 ? -h.height : h.height;
    return int64_t(h.pixelOffset) + rowBytes * rows;
}

} // namespace

QImage decodeBmp(const QByteArray& data, const QString& fileName) {
    if (data.isEmpty())
        return QImage();
    const Header h = readHeader(data, fileName);
    if (data.size() < requiredSize(h))
        cutShort(fileName);
    // Qt's reader leaves the pixels that run-length codes skip (and rows a bogus pixel offset
    // leaves unread) as the memory happened to be. It reuses an image of the right size and
    // format, so it gets one cleared to colour index 0 (or black). The size is the header's:
    // Qt gives a top-down picture a negative height.
    QBuffer buffer;
    // Must come before open(), since QBuffer ignores setData() while it is open.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image(QSize(int(h.width), int(h.height < 0 ? -h.height : h.height)),
                 reader.imageFormat());
    // Null when the reader reports no valid format or the pixels could not be allocated.
    if (image.isNull())
        invalid();
    image.fill(0);
    if (!reader.read(&image) || image.isNull())
        invalid();
    return image.convertToFormat(QImage::Format_RGB32);
}

QByteArray encodeBmp32(const QImage& source) {
    if (source.isNull())
        return QByteArray();
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Pixels of 4 bytes need no row padding. A 2 x 2 image has 16 pixel bytes and, with the 54
    // bytes of headers, makes a file of 70.
    const uint32_t pixelBytes = uint32_t(w) * uint32_t(h) * 4;
    const uint32_t offset = FileHeaderSize + InfoHeaderSize;

    // Zero-filled, so header fields not written below, such as the reserved words and the
    // resolution, read as 0.
    QByteArray out(int(offset + pixelBytes), '\0');
    char* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<uint32_t>(offset + pixelBytes, p + 2);
    qToLittleEndian<uint32_t>(offset, p + 10);
    char* info = p + FileHeaderSize;
    qToLittleEndian<uint32_t>(InfoHeaderSize, info);
    qToLittleEndian<int32_t>(w, info + 4);
    qToLittleEndian<int32_t>(h, info + 8);
    qToLittleEndian<uint16_t>(1, info + 12);
    qToLittleEndian<uint16_t>(32, info + 14);
    qToLittleEndian<uint32_t>(BiRgb, info + 16);
    qToLittleEndian<uint32_t>(pixelBytes, info + 20);

    char* pixels = p + offset;
    for (int y = 0; y < h; ++y) {
        // The positive height written above means bottom-up rows, so the image's last line goes
        // out first.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
        for (int x = 0; x < w; ++x) {
            // Blue, green, red, reserved: the little-endian bytes of 0x00RRGGBB.
            qToLittleEndian<uint32_t>(line[x] & 0x00FFFFFFu, pixels);
            pixels += 4;
        }
    }
    return out;
}
