// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/DistanceText.h"

#include <cmath>
#include <QRegularExpression>

// Turns a written distance into metres and metres back into display text. parseDistance splits the
// text into a number and a lower-case unit, meters() applies that unit's factor, and
// parseDistanceMeters chains the two; distanceText goes the other way. The comparisons here need
// the lower case that parseDistance gives, and a unit that matches none of them counts as metres.
double Distance::meters() const {
    if (unit == QLatin1String("km"))
        return value * 1000.0;
    if (unit == QLatin1String("ft"))
        return value * 0.3048;
    if (unit == QLatin1String("mi"))
        return value * 1609.344;
    return value;
}

std::optional<Distance> parseDistance(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?|[.,]\\d+)\\s*(m|km|ft|mi)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString number = match.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    Distance distance;
    distance.value = number.toDouble(&ok);
    // "0" and "0,0" pass the pattern and are refused here; ok is false when the digits overflow a
    // double.
    if (!ok || !(distance.value > 0))
        return std::nullopt;
    distance.unit = match.captured(2).toLower();
    return distance;
}

std::optional<double> parseDistanceMeters(const QString& text) {
    const std::optional<Distance> distance = parseDistance(text);
    if (!distance)
        return std::nullopt;
    return distance->meters();
}

QString distanceText(double meters) {
    const bool km = meters >= 1000.0;
    const double value = km ? meters / 1000.0 : meters;
    // Rounding comes before the test for a whole number: 1960 m gives 1.96, then 2.0, and so "2
    // km" instead of "2,0 km".
    const double tenths = std::round(value * 10.0) / 10.0;
    QString number = tenths == std::floor(tenths) ? QString::number(qint64(tenths))
                                                  : QString::number(tenths, 'f', 1);
    number.replace(QLatin1Char('.'), QLatin1Char(','));
    return number + (km ? QStringLiteral(" km") : QStringLiteral(" m"));
}
