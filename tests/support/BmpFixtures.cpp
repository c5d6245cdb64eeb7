// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BmpFixtures.h"

#include <QtEndian>

namespace {

// Stores the low byte first on any host, as BMP requires. The caller has to make sure that the two
// bytes at the offset lie within the array.
void put16(QByteArray& b, int at, uint16_t v) {
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray& b, int at, uint32_t v) {
    qToLittleEndian(v, b.data() + at);
}

// Red alone keeps the entries apart: 37 is odd, so i * 37 takes a different value modulo 256 for
// each i up to 255. A wrong index therefore shows as a wrong colour. Entry 1 is (37, 111, 242);
// from entry 20 on, the blue term is negative and the mask wraps it, -5 to 251.
QList<QRgb> paletteFor(int bitCount) {
    QList<QRgb> palette;
    const int n = 1 << bitCount;
    for (int i = 0; i < n; ++i)
        palette << qRgb((i * 37) & 0xff, (i * 91 + 20) & 0xff, (255 - i * 13) & 0xff);
    return palette;
}

// Mixes both coordinates so that swapped axes or shifted rows show up. With 16 colours, pixel (5,
// 1) gets 15 + 5 + 1 * 1 = 21, hence index 5.
int indexAt(int x, int y, int colours) {
    return (x * 3 + y * 5 + (x / 4) * (y % 3)) % colours;
}

// File and info (or core) header; the pixel data starts right after the palette.
QByteArray headers(int width, int height, int bitCount, uint32_t compression, BmpHeader header,
                   const QList<QRgb>& palette, uint32_t pixelBytes) {
    const bool core = header == BmpHeader::Core12;
    const int headerSize = core ? 12 : 40;
    // A core header's palette has three bytes a colour, an info header's four; the fourth stays
    // zero from the initial fill.
    const int entry = core ? 3 : 4;
    // For 8 bits and an info header this is 14 + 40 + 256 * 4 = 1078; with a core header it is 14
    // + 12 + 256 * 3 = 794.
    const uint32_t offset = 14 + headerSize + uint32_t(palette.size() * entry);
    QByteArray b(int(offset), '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, offset + pixelBytes);
    put32(b, 10, offset);
    put32(b, 14, uint32_t(headerSize));
    if (core) {
        // The core header has 16-bit sizes and no compression field, so it suits only
        // uncompressed, bottom-up pictures up to 65535 pixels a side.
        put16(b, 18, uint16_t(width));
        put16(b, 20, uint16_t(height));
        put16(b, 22, 1);
        put16(b, 24, uint16_t(bitCount));
    } else {
        put32(b, 18, uint32_t(width));
        // A negative height keeps its two's complement bits, so -4 is stored as 0xFFFFFFFC and
        // marks the rows as top-down.
        put32(b, 22, uint32_t(height));
        put16(b, 26, 1);
        put16(b, 28, uint16_t(bitCount));
        put32(b, 30, compression);
        put32(b, 34, pixelBytes);
        put32(b, 46, uint32_t(palette.size()));
    }
    for (int i = 0; i < palette.size(); ++i) {
        char* p = b.data() + 14 + headerSize + qsizetype(i) * entry;
        // Colours are stored blue first, the reverse of the order in qRgb.
        p[0] = char(qBlue(palette[i]));
        p[1] = char(qGreen(palette[i]));
        p[2] = char(qRed(palette[i]));
    }
    return b;
}

} // namespace

// Red steps by 16 along a row and green by 16 down a column, each wrapping after 16 pixels; seed
// shifts the channels to give other pictures of the same size.
QImage distinctPixels(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb((x * 16 + seed) & 0xff, (y * 16 + seed * 3) & 0xff,
                                (x * 7 + y * 11 + seed) & 0xff));
    return image;
}

// Each index goes both into the file's bytes and, through the palette, into the expected picture,
// so the two cannot drift apart. Run-length coding writes a whole byte per index and therefore
// needs bitCount 8 and the info header.
BmpFixture paletteBmp(int width, int height, int bitCount, bool rle8, BmpHeader header) {
    const QList<QRgb> palette = paletteFor(bitCount);
    BmpFixture f;
    f.expected = QImage(width, height, QImage::Format_RGB32);
    QByteArray pixels;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // bottom-up
        QList<int> indices;
        for (int x = 0; x < width; ++x) {
            indices << indexAt(x, y, palette.size());
            f.expected.setPixel(x, y, palette[indices.last()]);
        }
        if (rle8) {
            for (int x = 0; x < width;) {
                int run = 1;
                // A run's length is one byte and 0 there announces an escape, so runs span 1 to
                // 255. Indices 7, 7, 7, 2 become the bytes 3, 7, 1, 2.
                while (x + run < width && run < 255 && indices[x + run] == indices[x])
                    ++run;
                pixels.append(char(run)).append(char(indices[x]));
                x += run;
            }
            pixels.append('\0').append('\0'); // end of line
            continue;
        }
        // Rows are padded to whole groups of four bytes: 9 pixels of 4 bits give (36 + 31) / 32 =
        // 2 groups, so 8 bytes.
        QByteArray line(qsizetype((width * bitCount + 31) / 32) * 4, '\0');
        for (int x = 0; x < width; ++x) {
            const int bit = x * bitCount;
            // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 is shifted by 4 and
            // pixel 1 by 0 within the same byte.
            line[bit / 8] = char(uchar(line[bit / 8]) | (indices[x] << (8 - bitCount - bit % 8)));
        }
        pixels += line;
    }
    if (rle8)
        pixels.append('\0').append('\1'); // end of bitmap
    f.bytes =
        headers(width, height, bitCount, rle8 ? 1 : 0, header, palette, uint32_t(pixels.size())) +
        pixels;
    return f;
}

BmpFixture directBmp(int width, int height, int bitCount, bool topDown) {
    BmpFixture f;
    f.expected = QImage(width, height, QImage::Format_RGB32);
    const int bytesPerPixel = bitCount / 8;
    // For 3 pixels of 24 bits this is (72 + 31) / 32 * 4 = 12 bytes: nine of colour and three of
    // padding, left zero.
    const int stride = ((width * bitCount + 31) / 32) * 4;
    QByteArray pixels(qsizetype(stride) * height, '\0');
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            char* p = pixels.data() + qsizetype(row) * stride + qsizetype(x) * bytesPerPixel;
            if (bitCount == 16) {
                // 5 bits a channel, shifted to the high bits of 8.
                const int r = (x * 3) % 32, g = (y * 5) % 32, b = (x + y) % 32;
                // Red sits highest: r = 3, g = 5, b = 1 gives 3072 + 160 + 1 = 3233.
                qToLittleEndian<uint16_t>(uint16_t(r << 10 | g << 5 | b), p);
                // The low three bits stay zero, so full intensity 31 becomes 248 and not 255; a
                // reader that scales differently will not match.
                auto wide = [](int v) { return v << 3; };
                f.expected.setPixel(x, y, qRgb(wide(r), wide(g), wide(b)));
            } else {
                const QRgb c = qRgb((x * 16) & 0xff, (y * 16) & 0xff, (x * y) & 0xff);
                // At 32 bits the fourth byte of the pixel stays zero.
                p[0] = char(qBlue(c));
                p[1] = char(qGreen(c));
                p[2] = char(qRed(c));
                f.expected.setPixel(x, y, c);
            }
        }
    }
    f.bytes = headers(width, topDown ? -height : height, bitCount, 0, BmpHeader::Info40, {},
                      uint32_t(pixels.size())) +
              pixels;
    return f;
}
