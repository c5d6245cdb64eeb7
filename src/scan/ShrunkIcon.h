// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <QImage>

// A whole icon at the page's own pixels. At a map pixel ratio N of 2 or more the browser
// draws an icon 16 N pixels wide; shrunk to 16 x 16, each pixel the mean of an N x N block,
// it compares with the template's rules at the size they are made for. Both the whole icon a
// template is taught with and the whole square of a window are shrunk so.

// The mean colour of the `ratio` x `ratio` block of 32-bit pixels from `first`, rows `stride`
// pixels apart, each channel rounded to the nearest (halves up).
inline std::uint32_t blockMean(const std::uint32_t* first, qsizetype stride, int ratio) {
    std::array<int, 3> sums{};
    for (int b = 0; b < ratio; ++b)
        for (int a = 0; a < ratio; ++a)
            for (int k = 0; k < 3; ++k)
                sums[size_t(k)] += int((first[b * stride + a] >> (8 * k)) & 0xFF);
    const int count = ratio * ratio;
    std::uint32_t mean = 0;
    for (int k = 0; k < 3; ++k)
        mean |= std::uint32_t((sums[size_t(k)] + count / 2) / count) << (8 * k);
    return mean;
}

// A whole icon of 16 `ratio` x 16 `ratio` pixels (any format) shrunk to 16 x 16 (Format_RGB32):
// pixel (i, j) is the mean of the block from (i, j) times `ratio`, each channel rounded to the
// nearest (halves up). A null image when `whole` is not that size or `ratio` is under 1.
QImage shrunkIcon(const QImage& whole, int ratio);
