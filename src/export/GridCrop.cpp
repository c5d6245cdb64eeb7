// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/GridCrop.h"

#include "platform/StretchCopy.h"

QImage cropGrid(const QImage& capture, const QRect& grid) {
    if (grid.isEmpty())
        return QImage();
    QImage crop(grid.size(), QImage::Format_RGB32);
    crop.fill(Qt::white);
    const int w = grid.width(), h = grid.height();
    const QRect inner(grid.topLeft(), QSize(qMax(1, w - 1), qMax(1, h - 1)));
    // One to one for the first W - 1 columns and H - 1 rows ...
    stretchCopy(capture, inner, crop, QRect(0, 0, inner.width(), inner.height()));
    // ... then the last source column and row once more.
    if (w > 1)
        stretchCopy(capture, QRect(inner.right(), inner.top(), 1, inner.height()), crop,
                    QRect(w - 1, 0, 1, inner.height()));
    if (h > 1)
        stretchCopy(crop, QRect(0, h - 2, w, 1), crop, QRect(0, h - 1, w, 1));
    return crop;
}
