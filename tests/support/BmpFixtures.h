// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// Small BMP files written byte by byte, with the picture they hold, for tests of the reader.
struct BmpFixture {
    QByteArray bytes;
    QImage expected; // Format_RGB32
};

enum class BmpHeader { Info40, Core12 };

// Palette depths (1, 4, 8): pixel (x, y) takes palette index index(x, y) % palette size.
BmpFixture paletteBmp(int width, int height, int bitCount, bool rle8 = false,
                      BmpHeader header = BmpHeader::Info40);

// Direct colour depths: 16 (5-5-5), 24 or 32 bits, pixel (x, y) coloured by position. Rows
// bottom-up as most files have them, or top-down (a negative height in the header).
BmpFixture directBmp(int width, int height, int bitCount, bool topDown = false);

// A picture whose every pixel differs from its neighbours.
QImage distinctPixels(int width, int height, int seed = 0);
