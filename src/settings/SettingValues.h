// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingKeys.h"

#include <cstdint>
#include <QString>

// The parser of each setting type (SettingKeys.h).

// A flag is set only by the exact text "1".
inline bool parseFlag(const QString& text) {
    return text == QLatin1String("1");
}
inline QString flagText(bool set) {
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// A whole number by the strict conversion (StrToInt). Raises EConvertError.
int32_t parseInteger(const QString& text);

// The map's pixel ratio as set: "auto" (any case, blanks around it ignored) follows the
// desktop's scale; otherwise a whole number in the setting's range, 1 to MaxPixelRatioSetting.
constexpr int MaxPixelRatioSetting = settingInfo(SettingKey::PixelRatio).maximum;
struct PixelRatioSetting {
    bool automatic = true;
    int ratio = 1; // when not automatic
};
// Raises EConvertError for anything else (no whole number, or one out of range), naming the
// setting: "'<text>' is not a valid pixelratio: auto or a whole number from 1 to 8".
PixelRatioSetting parsePixelRatio(const QString& text);

// The scan's tolerance in percent: a whole number in the setting's range, from 0 (colours must
// be equal) to MaxToleranceSetting. Raises EConvertError for anything else: the strict
// conversion's error for what is no whole number, one naming the setting for a number out of
// range.
constexpr int MaxToleranceSetting = settingInfo(SettingKey::Tolerance).maximum;
constexpr int DefaultTolerance = settingIntegerDefault(SettingKey::Tolerance);
int parseTolerance(const QString& text);

// The language the window speaks, as set: "auto" follows the system, "nl", "en" and "de"
// choose one (any case, blanks around it ignored). Raises EConvertError for anything else,
// naming the setting: "'<text>' is not a valid language: auto, nl, en or de".
enum class LanguageSetting { Automatic, Dutch, English, German };
LanguageSetting parseLanguage(const QString& text);
