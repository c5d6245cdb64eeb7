// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingKeys.h"

QString settingName(SettingKey key) {
    return QLatin1String(settingInfo(key).name);
}

// RINGWACHT_DEFAULT_EDITOR is the platform's picture program, chosen by the build.
QString settingDefault(SettingKey key) {
    const char* value = settingInfo(key).defaultValue;
    return QLatin1String(value != nullptr ? value : RINGWACHT_DEFAULT_EDITOR);
}

SettingType settingType(SettingKey key) {
    return settingInfo(key).type;
}
