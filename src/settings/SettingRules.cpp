// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingRules.h"

#include "platform/files/ProfileFile.h"

// Setting values travel through the system's 8-bit encoding, as the file holds them.
QString readSetting(ProfileFile& file, const QString& section, const QString& key,
                    const QString& defaultValue) {
    const QByteArray s = section.toLocal8Bit();
    const QByteArray k = key.toLocal8Bit();
    const QByteArray d = defaultValue.toLocal8Bit();
    // A read that falls back to "error" tells a missing key from a present one, so a key that
    // really holds "error" is overwritten with the default as well.
    if (file.readString(s, k, "error") == "error")
        file.writeString(s, k, d);
    // Read again instead of returning defaultValue: a character the 8-bit encoding lacks comes
    // back altered, and this way the first read gives the same text as later ones.
    return QString::fromLocal8Bit(file.readString(s, k, d));
}

QString readSetting(const QString& iniFile, const QString& section, const QString& key,
                    const QString& defaultValue) {
    ProfileFile file(iniFile);
    return readSetting(file, section, key, defaultValue);
}

void writeSetting(ProfileFile& file, const QString& section, const QString& key,
                  const QString& value) {
    file.writeString(section.toLocal8Bit(), key.toLocal8Bit(), value.toLocal8Bit());
}

void writeSetting(const QString& iniFile, const QString& section, const QString& key,
                  const QString& value) {
    ProfileFile file(iniFile);
    writeSetting(file, section, key, value);
}
