// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/CapturePlan.h"

#include <QImage>
#include <QRect>

// Making the bitmap a plan describes: white, with the plan's screen area copied into its top
// left corner, Format_RGB32. It is made in two steps, so the window can be shown again between
// them: the screen source reads the bitmap's whole area from the source's corner (one copy of
// the screen in memory), then what lies beyond the plan's source is whitened in that copy.

// The screen area to read for the plan; empty when nothing is to be read.
QRect grabArea(const CapturePlan& plan);

// The plan's bitmap from what the screen showed in grabArea(plan).
QImage finishGrab(const CapturePlan& plan, QImage screen);
