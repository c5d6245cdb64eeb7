#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <QString>

// Every key of "Setup.ini" (section "settings") with the type of its value, its default and,
// for numbers, the range the program accepts: one entry per key, in the table below. A key is
// read with the parser of its type (SettingValues.h).

enum class SettingType {
    Flag,       // "1" is set, anything else is not
    Integer,    // a whole number by the strict conversion
    Text,       // taken as it stands
    PixelRatio, // "auto" or a whole number 1 to 8
};

enum class SettingKey {
    Icon1,
    Icon2,
    Icon3,
    AutoZoom,
    AutoMaximize,
    GridResize,
    MouseScan,
    Fill,
    FillLight,
    Editor,
    Debug,
    MapThreshhold,
    PixelRatio,
    ScaleBar,
    Tolerance,
    Live,
    FreeTint,
};

struct SettingInfo {
    SettingKey key;
    const char* name;
    SettingType type;
    const char* defaultValue; // nullptr: the platform's, chosen by the build (the editor)
    // The numbers accepted (Integer and PixelRatio), inclusive; any whole number by default.
    std::int32_t minimum = std::numeric_limits<std::int32_t>::min();
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
};

namespace settingtable {

// In the order of the SettingKey values.
inline constexpr std::array<SettingInfo, 17> Table{{
    {SettingKey::Icon1, "icon1", SettingType::Flag, "1"},
    {SettingKey::Icon2, "icon2", SettingType::Flag, "0"},
    {SettingKey::Icon3, "icon3", SettingType::Flag, "0"},
    {SettingKey::AutoZoom, "autozoom", SettingType::Flag, "0"},
    {SettingKey::AutoMaximize, "automaximize", SettingType::Flag, "1"},
    {SettingKey::GridResize, "gridresize", SettingType::Integer, "50"},
    {SettingKey::MouseScan, "mousescan", SettingType::Integer, "10"},
    {SettingKey::Fill, "fill", SettingType::Flag, "1"},
    {SettingKey::FillLight, "fill_light", SettingType::Integer, "90"},
    {SettingKey::Editor, "editor", SettingType::Text, nullptr},
    {SettingKey::Debug, "debug", SettingType::Flag, "0"},
    {SettingKey::MapThreshhold, "mapThreshhold", SettingType::Integer, "500"},
    // "auto", or the ratio itself.
    {SettingKey::PixelRatio, "pixelratio", SettingType::PixelRatio, "auto", 1, 8},
    {SettingKey::ScaleBar, "scalebar", SettingType::Flag, "1"},
    // Percent; 0 compares colours exactly.
    {SettingKey::Tolerance, "tolerance", SettingType::Integer, "20", 0, 100},
    {SettingKey::Live, "live", SettingType::Flag, "0"},
    // The free ground tinted over the view after a scan.
    {SettingKey::FreeTint, "freetint", SettingType::Flag, "0"},
}};

// A default's whole number, for the defaults that are one.
constexpr std::int32_t wholeNumber(const char* text) {
    std::int32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

constexpr bool tableInKeyOrder() {
    for (size_t i = 0; i < Table.size(); ++i)
        if (size_t(Table[i].key) != i)
            return false;
    return true;
}
static_assert(tableInKeyOrder(), "the settings table lists the keys in their enum order");

constexpr bool integerDefaultsInRange() {
    for (const SettingInfo& info : Table)
        if (info.type == SettingType::Integer && (wholeNumber(info.defaultValue) < info.minimum ||
                                                  wholeNumber(info.defaultValue) > info.maximum))
            return false;
    return true;
}
static_assert(integerDefaultsInRange(), "every number's default lies in its range");

} // namespace settingtable

constexpr const SettingInfo& settingInfo(SettingKey key) {
    return settingtable::Table[size_t(key)];
}
// The default of an Integer setting as a number.
constexpr std::int32_t settingIntegerDefault(SettingKey key) {
    return settingtable::wholeNumber(settingInfo(key).defaultValue);
}

QString settingName(SettingKey key);
QString settingDefault(SettingKey key);
SettingType settingType(SettingKey key);

// The one section the program keeps its settings in.
inline QString settingsSection() {
    return QStringLiteral("settings");
}
