// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

// What is drawn over the view without being drawn into it until a whole picture is asked
// for: the safety circles. It draws the same pixels on any piece of the view as on all of
// it, so the capture view shows a picture with it by drawing it on just the pieces it
// repaints, and the view needs no copy of its own for it.
class ViewOverlay {
public:
    virtual ~ViewOverlay() = default;
    // The rectangles it draws on (view coordinates, within the view; they may overlap, one a
    // circle); none when it draws nothing.
    virtual const std::vector<QRect>& overlayRects() const = 0;
    // Draws it on `part`, a piece of the view whose top left pixel is view pixel `origin`.
    virtual void drawOverlay(QImage& part, const QPoint& origin) const = 0;
};
