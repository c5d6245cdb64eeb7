// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleLabel.h"

#include "calibration/DistanceText.h"

#include <cmath>

// Builds a scale label from recognised text and writes it back as text. The reading itself is left
// to parseDistance; parseScaleLabel adds its own conditions, the last being isRoundMapValue on the
// value in the label's own unit, not in metres.
QString ScaleLabel::text() const {
    return QStringLiteral("%1 %2").arg(QString::number(value), unit);
}

bool isRoundMapValue(double value) {
    if (!(value > 0) || !std::isfinite(value))
        return false;
    // The 1e-9 keeps a logarithm that comes out a hair low from dropping a decade.
    const double power = std::pow(10.0, std::floor(std::log10(value) + 1e-9));
    const double leading = value / power;
    // The 10.0 catches a value just under a power of ten: 9.9999999 has power 1 and leading
    // 9.9999999.
    for (const double round : {1.0, 2.0, 3.0, 5.0, 10.0})
        if (std::abs(leading - round) < 1e-6 * round)
            return true;
    return false;
}

std::optional<ScaleLabel> parseScaleLabel(const QString& text) {
    const std::optional<Distance> distance = parseDistance(text);
    // A label always has its unit; a number that starts with its separator is a misreading.
    if (!distance || distance->unit.isEmpty() || !text.trimmed().front().isDigit() ||
        !isRoundMapValue(distance->value))
        return std::nullopt;
    ScaleLabel label;
    label.value = distance->value;
    label.unit = distance->unit;
    label.meters = distance->meters();
    return label;
}
