// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleSteps.h"

#include <array>

namespace {

// Holds the table of scale steps and finds rows in it by position or by metres. The lookups return
// pointers into this constant table, which stay valid for the whole run and are not the caller's
// to free.
constexpr std::array<ScaleStep, 7> Steps{{
    {1, 5, 0.095},
    {2, 10, 0.19},
    {3, 20, 0.37},
    {4, 50, 0.74},
    {5, 100, 1.48},
    {6, 200, 3.0},
    {7, 400, 6.0},
}};

} // namespace

const ScaleStep* scaleStepAt(int position) {
    for (const ScaleStep& step : Steps)
        if (step.position == position)
            return &step;
    return nullptr;
}

// Only an exact match counts: 150 gives nullptr, not the nearest step.
const ScaleStep* scaleStepFor(int meters) {
    for (const ScaleStep& step : Steps)
        if (step.meters == meters)
            return &step;
    return nullptr;
}

QString scaleCaption(int meters, int pixelRatio) {
    QString caption = QString::number(meters) + QLatin1Char('m');
    if (pixelRatio != 1)
        caption += QStringLiteral(" \u00D7%1").arg(pixelRatio);
    return caption;
}
