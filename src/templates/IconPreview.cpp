// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/IconPreview.h"

#include "platform/files/Bitmap.h"
#include "platform/StretchCopy.h"

// Stretches a template's whole image over a white square, IconPreviewSize wide unless a side is
// given.
QImage iconPreview(const Bitmap& icon) {
    return iconPreview(icon, IconPreviewSize);
}

QImage iconPreview(const Bitmap& icon, int side) {
    QImage preview(side, side, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and an empty template draws nothing over them.
    preview.fill(Qt::white);
    if (!icon.isEmpty())
        stretchCopy(icon.image(), icon.image().rect(), preview, preview.rect());
    return preview;
}
