// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ShrunkIcon.h"

#include "templates/IconGeometry.h"

QImage shrunkIcon(const QImage& whole, int ratio) {
    constexpr int Side = TemplateSide;
    if (ratio < 1 || whole.width() != wholeIconSide(ratio) ||
        whole.height() != wholeIconSide(ratio))
        return {};
    // Whatever the input format, the casts below need 32-bit pixels, and this local image keeps
    // them alive while they are read.
    const QImage source = whole.convertToFormat(QImage::Format_RGB32);
    const auto* bits = reinterpret_cast<const std::uint32_t*>(source.constBits());
    // Counted in pixels, as blockMean steps.
    const qsizetype stride = source.bytesPerLine() / 4;
    QImage shrunk(Side, Side, QImage::Format_RGB32);
    for (int j = 0; j < Side; ++j) {
        auto* out = reinterpret_cast<std::uint32_t*>(shrunk.scanLine(j));
        // At ratio 2, pixel (3, 1) averages source columns 6 to 7 of rows 2 to 3; blockMean leaves
        // the top byte 0.
        for (int i = 0; i < Side; ++i)
            out[i] =
                0xFF000000u | blockMean(bits + qsizetype(j) * ratio * stride + qsizetype(i) * ratio,
                                        stride, ratio);
    }
    return shrunk;
}
