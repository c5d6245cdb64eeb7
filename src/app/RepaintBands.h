// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

// The rectangles a repaint of many small, perhaps overlapping rectangles (a scan's circles)
// is sent as: cut into bands of rows where a rectangle starts or ends, and along each band's
// rows the pieces the rectangles make, any two less than `joinGap` pixels apart joined into
// one. A few pixels painted twice cost less than another rectangle, each of which costs the
// painter and the window system a call of its own; a wide gap between two circles costs
// more. Bands of the same pieces one under the other are one band.
//
// The result covers every pixel of `rects` and lies within their bounding rectangle; its
// rectangles do not overlap, are sorted by top and then left, and those starting on the same
// row have the same height and do not touch, so they make a QRegion as they are
// (bandedRegion).
std::vector<QRect> repaintBands(const std::vector<QRect>& rects, int joinGap);

// `bands` (as repaintBands gives them) as a region.
QRegion bandedRegion(const std::vector<QRect>& bands);
