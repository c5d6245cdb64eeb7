#include "calibration/ScaleLabel.h"

#include "calibration/DistanceText.h"

#include <cmath>
#include <QRegularExpression>

QString ScaleLabel::text() const {
    return QStringLiteral("%1 %2").arg(QString::number(value), unit);
}

bool isRoundMapValue(double value) {
    if (!(value > 0) || !std::isfinite(value))
        return false;
    const double power = std::pow(10.0, std::floor(std::log10(value) + 1e-9));
    const double leading = value / power;
    for (const double round : {1.0, 2.0, 3.0, 5.0, 10.0})
        if (std::abs(leading - round) < 1e-6 * round)
            return true;
    return false;
}

std::optional<ScaleLabel> parseScaleLabel(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*(m|km|ft|mi)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<double> meters = parseDistanceMeters(text);
    if (!meters)
        return std::nullopt;
    ScaleLabel label;
    label.value = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    label.unit = match.captured(2).toLower();
    label.meters = *meters;
    if (!isRoundMapValue(label.value))
        return std::nullopt;
    return label;
}
