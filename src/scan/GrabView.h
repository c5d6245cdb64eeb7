// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/PixelColour.h"

#include <cstdint>
#include <QImage>

// The grab as the match reads it: 32-bit pixels straight from the image's memory, `stride`
// pixels from one row to the next. The image must outlive the view.
struct GrabView {
    const std::uint32_t* bits = nullptr; // the first row
    qsizetype stride = 0;                // in pixels
    int width = 0;
    int height = 0;

    // A view of an image of Format_RGB32 or Format_ARGB32.
    static GrabView of(const QImage& image) {
        return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.bytesPerLine() / 4,
                image.width(), image.height()};
    }
    // Pixel (x, y)'s colour, which must lie in the grab.
    std::uint32_t at(int x, int y) const { return bits[y * stride + x] & ColourMask; }
};
