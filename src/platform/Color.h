// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <QImage>
#include <QRgb>

// A colour as the program compares it: red, green and blue in the low 24 bits, nothing above.
// QImage's 0xAARRGGBB carries an alpha byte that is 0xFF for every opaque pixel; it is
// dropped here, so colours compare equal exactly when their red, green and blue agree.
using TColor = uint32_t;

// What a pixel read yields outside a bitmap or from one without pixels: all 32 bits set. It
// equals no real colour (white is 0x00FFFFFF) and equals itself.
constexpr TColor InvalidColor = 0xFFFFFFFFu;

constexpr TColor colorOf(QRgb rgb) {
    return rgb & 0x00FFFFFFu;
}

constexpr TColor rgbColor(int r, int g, int b) {
    return (TColor(r & 0xff) << 16) | (TColor(g & 0xff) << 8) | TColor(b & 0xff);
}

// The colour of pixel (x, y), or InvalidColor outside the image or for an empty one.
inline TColor pixelColor(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return InvalidColor;
    return colorOf(image.pixel(x, y));
}
