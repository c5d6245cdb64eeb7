// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "settings/SettingRules.h"

// Settings are reached by one of two routes: the copy in m_held while a OneRead lives, otherwise a
// ProfileFile made for that single call. text() goes through read(), which may write a default,
// while both forms of peekText() leave the file alone. writeText() and writeFlag() end in write(),
// which also renews the version while the file is held.
QString SettingsFile::read(const QString& section, const QString& key,
                           const QString& defaultValue) {
    if (m_held)
        return readSetting(*m_held, section, key, defaultValue);
    ProfileFile file(fileName());
    return readSetting(file, section, key, defaultValue);
}

void SettingsFile::write(const QString& section, const QString& key, const QString& value) {
    if (m_held) {
        // Raised before the write, so a value kept under the old number is out of date even if the
        // write raises.
        m_heldVersion = ++m_versions;
        writeSetting(*m_held, section, key, value);
        return;
    }
    ProfileFile file(fileName());
    writeSetting(file, section, key, value);
}

QString SettingsFile::text(SettingKey key) {
    return read(settingsSection(), settingName(key), settingDefault(key));
}

QString SettingsFile::peekText(SettingKey key) {
    return peekText(settingName(key), settingDefault(key));
}

QString SettingsFile::peekText(const QString& key, const QString& defaultValue) {
    const QByteArray section = settingsSection().toLocal8Bit();
    const QByteArray name = key.toLocal8Bit();
    const auto peek = [&](ProfileFile& file) {
        const QByteArray value = file.readString(section, name, "error");
        return value == "error" ? defaultValue : QString::fromLocal8Bit(value);
    };
    if (m_held)
        return peek(*m_held);
    ProfileFile file(fileName());
    return peek(file);
}

void SettingsFile::writeText(const QString& key, const QString& value) {
    write(settingsSection(), key, value);
}

void SettingsFile::writeFlag(SettingKey key, bool set) {
    write(settingsSection(), settingName(key), flagText(set));
}

SettingsFile::OneRead::OneRead(SettingsFile& settings) : m_settings(settings) {
    // Only the step from 0 to 1 makes the copy; a nested OneRead just counts.
    if (m_settings.m_oneReadDepth++ == 0) {
        m_settings.m_held.emplace(m_settings.fileName());
        m_settings.m_held->hold();
        m_settings.m_heldVersion = ++m_settings.m_versions;
    }
}

SettingsFile::OneRead::~OneRead() {
    if (--m_settings.m_oneReadDepth == 0) {
        m_settings.m_held.reset();
        // m_versions keeps counting: a hold numbered 1 with one write reaches 2, and the next hold
        // gets 3, never a number used before.
        m_settings.m_heldVersion = 0;
    }
}
