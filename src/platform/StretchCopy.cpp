// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StretchCopy.h"

#include <vector>

void stretchCopy(const QImage& source, const QRect& from, QImage& dest, const QRect& to) {
    if (from.isEmpty() || to.isEmpty() || dest.isNull())
        return;
    const QImage src = source.format() == QImage::Format_RGB32 || source.isNull()
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);

    std::vector<int> columns(size_t(to.width()));
    // Stretching 2 columns to 5 gives the offsets 0, 0, 0, 1, 1. The product is taken in 64 bits
    // so that large widths do not overflow it.
    for (int dx = 0; dx < to.width(); ++dx)
        columns[size_t(dx)] = from.x() + int(int64_t(dx) * from.width() / to.width());

    for (int dy = 0; dy < to.height(); ++dy) {
        const int y = to.y() + dy;
        if (y < 0 || y >= dest.height())
            continue;
        const int sy = from.y() + int(int64_t(dy) * from.height() / to.height());
        // A row outside the source has no scan line, so rowInside must be tested before in is
        // read. A null source has height 0 and yields white throughout.
        const bool rowInside = sy >= 0 && sy < src.height();
        const auto* in = rowInside ? reinterpret_cast<const QRgb*>(src.constScanLine(sy)) : nullptr;
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
        for (int dx = 0; dx < to.width(); ++dx) {
            const int x = to.x() + dx;
            if (x < 0 || x >= dest.width())
                continue;
            const int sx = columns[size_t(dx)];
            out[x] = rowInside && sx >= 0 && sx < src.width() ? in[sx] : white;
        }
    }
}
