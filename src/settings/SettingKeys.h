#pragma once

#include <QString>

// Every key of "Setup.ini" (section "settings") with the type of its value and its default.
// The table itself is in SettingKeys.cpp; a key is read with the parser of its type
// (SettingValues.h).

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
};

struct SettingInfo {
    SettingKey key;
    const char* name;
    SettingType type;
    const char* defaultValue;
};

const SettingInfo& settingInfo(SettingKey key);
QString settingName(SettingKey key);
QString settingDefault(SettingKey key);
SettingType settingType(SettingKey key);

// The one section the program keeps its settings in.
inline QString settingsSection() {
    return QStringLiteral("settings");
}
