/*
 * Holds the table of scale steps, finds a step by track bar position or by metres, and turns
 * scales and distances into pixels and text. The lookups return pointers into the constant table,
 * which stay valid and are not to be freed.
 */
#include "scan/MapScale.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<MapScaleStep, 7> Steps{{
    {1, 5, 0.095},
    {2, 10, 0.19},
    {3, 20, 0.37},
    {4, 50, 0.74},
    {5, 100, 1.48},
    {6, 200, 3.0},
    {7, 400, 6.0},
}};

} // namespace

const MapScaleStep* scaleStepAt(int position) {
    for (const MapScaleStep& step : Steps)
        if (step.position == position)
            return &step;
    return nullptr;
}

const MapScaleStep* scaleStepFor(int meters) {
    for (const MapScaleStep& step : Steps)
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

int roundHalfEven(double value) {
    // std::nearbyint rounds in the current rounding mode, which is to nearest, ties to even.
    return static_cast<int>(std::nearbyint(value));
}

int safetyRadius(double metersPerPixel) {
    // metersPerPixel must be above zero. At 3.0 the quotient 53.67 gives 54.
    return roundHalfEven(double(SafetyDistance) / metersPerPixel);
}

QString distanceText(double meters) {
    const bool km = meters >= 1000.0;
    const double value = km ? meters / 1000.0 : meters;
    // Rounding before the test for a whole number makes 2.96 show as "3 m". The unit is chosen
    // earlier, so 999.96 becomes "1000 m".
    const double tenths = std::round(value * 10.0) / 10.0;
    QString number = tenths == std::floor(tenths) ? QString::number(qint64(tenths))
                                                  : QString::number(tenths, 'f', 1);
    number.replace(QLatin1Char('.'), QLatin1Char(','));
    return number + (km ? QStringLiteral(" km") : QStringLiteral(" m"));
}
