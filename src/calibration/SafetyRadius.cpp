// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/SafetyRadius.h"

#include <cmath>

int roundHalfEven(double value) {
    // std::nearbyint rounds in the current rounding mode, which is to nearest, ties to even.
    return static_cast<int>(std::nearbyint(value));
}

int safetyRadius(double metersPerPixel) {
    return roundHalfEven(double(SafetyDistance) / metersPerPixel);
}
