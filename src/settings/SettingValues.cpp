/*
 * Turns setting texts into numbers: StrToInt converts, and the parsers with a range add their own
 * check and raise EConvertError outside it.
 */
#include "settings/SettingValues.h"

#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

int32_t parseInteger(const QString& text) {
    return StrToInt(text);
}

PixelRatioSetting parsePixelRatio(const QString& text) {
    // Trimming serves this comparison only: " AUTO " matches, while a number reaches StrToInt with
    // its blanks.
    if (text.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return {true, 1};
    const int32_t ratio = StrToInt(text);
    if (ratio < 1 || ratio > MaxPixelRatioSetting)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid pixelratio: auto or a whole number from 1 to %2")
                .arg(text)
                .arg(MaxPixelRatioSetting));
    return {false, ratio};
}

int parseTolerance(const QString& text) {
    const int32_t tolerance = StrToInt(text);
    // Both ends are valid: 0 and 100 pass, -1 and 101 raise.
    if (tolerance < 0 || tolerance > MaxToleranceSetting)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid tolerance: a whole number from 0 to %2")
                .arg(text)
                .arg(MaxToleranceSetting));
    return tolerance;
}
