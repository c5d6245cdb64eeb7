// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

// The grid rectangle's area of the capture, W x H, as "Save & edit" exports it: the
// (W - 1) x (H - 1) capture pixels under the rectangle copied one to one, the last column
// and row repeated to fill W x H. Parts outside the capture are white. `grid` is in capture
// coordinates.
QImage cropGrid(const QImage& capture, const QRect& grid);
