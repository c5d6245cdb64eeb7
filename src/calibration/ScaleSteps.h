// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The map scale chosen on the scale track bar: position 1 (top) to 7 (bottom).
struct ScaleStep {
    int position;
    int meters;            // the scale label's number
    double metersPerPixel; // not proportional to the label: each step about doubles
};

// The step for a track bar position, or nullptr outside 1 to 7.
const ScaleStep* scaleStepAt(int position);

// The step for a scale in metres (one of 5, 10, 20, 50, 100, 200, 400), or nullptr.
const ScaleStep* scaleStepFor(int meters);

// The label's caption: "200m", with the map's pixel ratio when it is not 1: "200m ×2".
QString scaleCaption(int meters, int pixelRatio = 1);
