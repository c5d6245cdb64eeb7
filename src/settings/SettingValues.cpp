// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingValues.h"

#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

int32_t parseInteger(const QString& text) {
    return StrToInt(text);
}

namespace {

// A value that `key`'s setting refuses, named with what it takes; `also` names what it takes
// besides a whole number in the range of its table entry.
EConvertError refused(SettingKey key, const QString& text, const char* also) {
    const SettingInfo& info = settingInfo(key);
    return EConvertError(QStringLiteral("'%1' is not a valid %2: %3a whole number from %4 to %5")
                             .arg(text, QLatin1String(info.name), QLatin1String(also))
                             .arg(info.minimum)
                             .arg(info.maximum));
}

// `text` as a whole number in the range of `key`'s table entry. What is no whole number raises
// the strict conversion's error.
int32_t integerInRange(SettingKey key, const QString& text, const char* also = "") {
    const SettingInfo& info = settingInfo(key);
    const int32_t value = StrToInt(text);
    if (value < info.minimum || value > info.maximum)
        throw refused(key, text, also);
    return value;
}

} // namespace

// Any refused text names the setting, so the user knows which line of the file to mend.
PixelRatioSetting parsePixelRatio(const QString& text) {
    if (text.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return {true, 1};
    const char* also = "auto or ";
    try {
        return {false, integerInRange(SettingKey::PixelRatio, text, also)};
    } catch (const EConvertError&) {
        throw refused(SettingKey::PixelRatio, text, also);
    }
}

int parseTolerance(const QString& text) {
    return integerInRange(SettingKey::Tolerance, text);
}

LanguageSetting parseLanguage(const QString& text) {
    const QString code = text.trimmed().toLower();
    if (code == QLatin1String("auto"))
        return LanguageSetting::Automatic;
    if (code == QLatin1String("nl"))
        return LanguageSetting::Dutch;
    if (code == QLatin1String("en"))
        return LanguageSetting::English;
    if (code == QLatin1String("de"))
        return LanguageSetting::German;
    throw EConvertError(QStringLiteral("'%1' is not a valid %2: auto, nl, en or de")
                            .arg(text, settingName(SettingKey::Language)));
}
