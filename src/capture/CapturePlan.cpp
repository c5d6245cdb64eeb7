// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CapturePlan.h"

#include <QtGlobal>

// Computes plans by arithmetic alone, clamping source sizes at zero.
CapturePlan planViewCapture(const QRect& viewOnScreen) {
    const QSize size = viewOnScreen.size();
    const QRect source(viewOnScreen.topLeft(),
                       QSize(qMax(0, size.width() - 1), qMax(0, size.height() - 1)));
    return CapturePlan{size, source};
}

CapturePlan planMaximizedCapture(const QRect& screen, const QPoint& viewOrigin) {
    // An origin left of the screen widens the source past the bitmap: screen x 0, width 1920,
    // origin -8 give 1928.
    const int width = qMax(0, screen.x() + screen.width() - viewOrigin.x());
    const int height = qMax(0, screen.y() + screen.height() - viewOrigin.y());
    return CapturePlan{screen.size(), QRect(viewOrigin, QSize(width, height))};
}
