// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/ScanEngine.h"

// The scan as the plain per-position loop: for every position, every pixel read through
// QImage::pixel() and every template pixel looked up afresh, no shortcut. The engine must give
// exactly the same hits in the same order. With a tolerance, every mask pixel and every
// steady pixel is checked as WindowScore.h says, and matches are held back and reported as
// ScanEngine.h says.
void scanRegionOracle(const ScanRegion& region, const ScanOptions& options, ScanHost& host);
