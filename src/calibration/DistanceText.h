// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QString>

// A distance as a person types it, or as a map's scale bar labels it: a number with a comma
// or a point for its decimals, then optionally (with or without a blank) a unit: m, km, ft or
// mi, in any case. Blanks around it are dropped.
struct Distance {
    double value = 0; // in the unit, above zero
    QString unit;     // "m", "km", "ft", "mi" in lower case; empty when none was given

    double meters() const; // a number without a unit is in metres
};

// Nothing for an empty text, a number that is not above zero, more than one decimal
// separator, an unknown unit or anything else.
std::optional<Distance> parseDistance(const QString& text);

// The distance in metres:
//   "100" -> 100, "100 m" -> 100, "1,5 km" -> 1500, "0.5km" -> 500, "500 ft" -> 152.4,
//   "0,1 mi" -> 160.9344
std::optional<double> parseDistanceMeters(const QString& text);

// A distance in metres as the program shows it: "250 m", "1,5 km" from 1000 m, with at most
// one decimal (Dutch comma) where it is not whole.
QString distanceText(double meters);
