/*
 * Keeps the name, value type and default text of the settings in one compile-time table and
 * answers lookups from it. A key's enum value is its row index, so a lookup is a single array
 * access, and the build stops when the order is broken. The name, default and type getters all go
 * through settingInfo.
 */
#include "settings/SettingKeys.h"

#include <array>

namespace {

// In the order of the SettingKey values. RINGWACHT_DEFAULT_EDITOR is the platform's picture
// program, chosen by the build.
constexpr std::array<SettingInfo, 16> Table{{
    {SettingKey::Icon1, "icon1", SettingType::Flag, "1"},
    {SettingKey::Icon2, "icon2", SettingType::Flag, "0"},
    {SettingKey::Icon3, "icon3", SettingType::Flag, "0"},
    {SettingKey::AutoZoom, "autozoom", SettingType::Flag, "0"},
    {SettingKey::AutoMaximize, "automaximize", SettingType::Flag, "1"},
    {SettingKey::GridResize, "gridresize", SettingType::Integer, "50"},
    {SettingKey::MouseScan, "mousescan", SettingType::Integer, "10"},
    {SettingKey::Fill, "fill", SettingType::Flag, "1"},
    {SettingKey::FillLight, "fill_light", SettingType::Integer, "90"},
    {SettingKey::Editor, "editor", SettingType::Text, RINGWACHT_DEFAULT_EDITOR},
    {SettingKey::Debug, "debug", SettingType::Flag, "0"},
    {SettingKey::MapThreshhold, "mapThreshhold", SettingType::Integer, "500"},
    {SettingKey::PixelRatio, "pixelratio", SettingType::PixelRatio, "auto"},
    {SettingKey::ScaleBar, "scalebar", SettingType::Flag, "1"},
    {SettingKey::Tolerance, "tolerance", SettingType::Integer, "20"},
    {SettingKey::Live, "live", SettingType::Flag, "0"},
}};

// Swap the rows of PixelRatio (12) and ScaleBar (13) and the loop finds key 13 at index 12, giving
// false. A row left out leaves a zero-filled last one, whose key reads as Icon1 and fails too.
constexpr bool tableInKeyOrder() {
    for (size_t i = 0; i < Table.size(); ++i)
        if (size_t(Table[i].key) != i)
            return false;
    return true;
}
static_assert(tableInKeyOrder(), "the settings table lists the keys in their enum order");

} // namespace

const SettingInfo& settingInfo(SettingKey key) {
    // The key must be one of the enumerators, as it is used directly as an index.
    return Table[size_t(key)];
}

QString settingName(SettingKey key) {
    return QLatin1String(settingInfo(key).name);
}

QString settingDefault(SettingKey key) {
    return QLatin1String(settingInfo(key).defaultValue);
}

SettingType settingType(SettingKey key) {
    return settingInfo(key).type;
}
