#include "calibration/DistanceText.h"

#include <QRegularExpression>

std::optional<double> parseDistanceMeters(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?|[.,]\\d+)\\s*(m|km|ft|mi)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString number = match.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !(value > 0))
        return std::nullopt;
    const QString unit = match.captured(2).toLower();
    if (unit == QLatin1String("km"))
        return value * 1000.0;
    if (unit == QLatin1String("ft"))
        return value * 0.3048;
    if (unit == QLatin1String("mi"))
        return value * 1609.344;
    return value;
}
