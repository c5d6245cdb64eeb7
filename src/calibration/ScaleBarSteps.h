// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calibration/ScaleBarFinder.h"

#include <optional>
#include <QImage>

// The bar of steps hanging from a line at row `top`, `thickness` rows thick, spanning
// [x0, x1]: under the line, blocks of two alternating fills (two or more, of one width to a
// pixel or two) parted by upright lines of the line's colour, a line of that colour closing
// them below, and the label of the whole bar centred under its right end, below the blocks,
// and that of half of it under its middle (OpenLayers' scale bar), in `rgb` (RGB32). Nothing
// when any of these is missing.
std::optional<ScaleBarBox> findStepsBelow(const QImage& rgb, int x0, int x1, int top,
                                          int thickness);
