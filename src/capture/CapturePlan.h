// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// What one grab copies: a bitmap of `bitmapSize`, white where nothing is copied, holding the
// screen area `source` one to one from its top left corner.
struct CapturePlan {
    QSize bitmapSize;
    QRect source;
};

// The capture view's own area, W x H on the screen: a W x H bitmap holding the first W - 1
// columns and H - 1 rows of the area; its last column and row stay white.
CapturePlan planViewCapture(const QRect& viewOnScreen);

// The whole screen for a maximised window: a bitmap of the screen's size whose pixel (x, y)
// is screen pixel viewOrigin + (x, y); what lies beyond the screen's right and bottom edges
// stays white.
CapturePlan planMaximizedCapture(const QRect& screen, const QPoint& viewOrigin);
