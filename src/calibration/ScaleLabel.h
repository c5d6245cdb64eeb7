// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QString>

// A scale bar's label as read off the screen: a round map distance and its unit.
struct ScaleLabel {
    double value = 0;  // in the label's unit
    QString unit;      // "m", "km", "ft" or "mi"
    double meters = 0; // the distance in metres

    // As the program shows it: "200 m", "0.5 mi".
    QString text() const;
};

// The label in `text` as a text engine read it: a number (a comma or a point for decimals)
// and a unit (m, km, ft, mi; any case), with or without a blank between them. Only a round
// map value counts, 1, 2, 3 or 5 times a power of ten, as every scale bar shows: anything
// else is a misreading and gives nothing.
std::optional<ScaleLabel> parseScaleLabel(const QString& text);

// Whether `value` is 1, 2, 3 or 5 times a power of ten (within a millionth).
bool isRoundMapValue(double value);
