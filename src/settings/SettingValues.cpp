#include "settings/SettingValues.h"

#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

int32_t parseInteger(const QString& text) {
    return StrToInt(text);
}

namespace {

// `text` as a whole number in the range of `key`'s table entry; `also` names what else the
// setting takes, for the error.
int32_t integerInRange(SettingKey key, const QString& text, const char* also = "") {
    const SettingInfo& info = settingInfo(key);
    const int32_t value = StrToInt(text);
    if (value < info.minimum || value > info.maximum)
        throw EConvertError(QStringLiteral("'%1' is not a valid %2: %3a whole number from %4 to %5")
                                .arg(text, QLatin1String(info.name), QLatin1String(also))
                                .arg(info.minimum)
                                .arg(info.maximum));
    return value;
}

} // namespace

PixelRatioSetting parsePixelRatio(const QString& text) {
    if (text.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return {true, 1};
    return {false, integerInRange(SettingKey::PixelRatio, text, "auto or ")};
}

int parseTolerance(const QString& text) {
    return integerInRange(SettingKey::Tolerance, text);
}
