// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/ProfileFile.h"
#include "settings/ProgramFolder.h"
#include "settings/SettingKeys.h"
#include "settings/SettingValues.h"

#include <cstdint>
#include <optional>
#include <QString>

// The settings file "Setup.ini" in the program folder, section "settings". Every value is
// read from the file at the moment it is used, so a hand edit takes effect at its next use.
// Reading a key that is missing (or holds the sentinel "error") first writes its default, so
// the file fills itself with every setting the program has asked for.
//
// Writes raise EIniFileException "Unable to write to <path>"; a value its type's parser
// refuses raises EConvertError. Neither is caught here.
class SettingsFile {
public:
    // The file's name in the program folder.
    static QString baseName() { return QStringLiteral("Setup.ini"); }

    // The program folder, set from the program file's path at start-up; the file lies there.
    const ProgramFolder& folder() const { return m_folder; }
    void setFolder(const ProgramFolder& folder) { m_folder = folder; }
    QString fileName() const { return m_folder.file(baseName()); }

    // Any key of any section, as the window's ReadSetting and WriteSetting reach it.
    QString read(const QString& section, const QString& key, const QString& defaultValue);
    void write(const QString& section, const QString& key, const QString& value);

    // A key of the table, parsed by the parser of the type asked for.
    QString text(SettingKey key);
    bool flag(SettingKey key) { return parseFlag(text(key)); }
    int32_t integer(SettingKey key) { return parseInteger(text(key)); }
    PixelRatioSetting pixelRatio(SettingKey key) { return parsePixelRatio(text(key)); }
    void writeFlag(SettingKey key, bool set);
    // A flag read without writing its default where the key is missing (or holds "error"):
    // for a key that the program reads at start but that the first start must not add.
    bool peekFlag(SettingKey key) { return parseFlag(peekText(key)); }
    // The language, read in the same way: the first start does not add the key.
    LanguageSetting language() { return parseLanguage(peekText(SettingKey::Language)); }
    // A key's text, or its default where the key is missing (or holds "error"), without
    // writing anything.
    QString peekText(SettingKey key);
    // A key of the section "settings" outside the table (the further icon kinds' flags, the
    // radii), read in the same way, and written.
    QString peekText(const QString& key, const QString& defaultValue);
    void writeText(const QString& key, const QString& value);

    // Makes everything read while it lives come from one reading of the file: the first read
    // parses the file, later reads are answered from that copy, and writes go to the file and
    // to the copy. For one action that reads several keys (a classification, a circle).
    // Nested ones share the outermost's copy.
    class OneRead {
    public:
        explicit OneRead(SettingsFile& settings);
        ~OneRead();
        OneRead(const OneRead&) = delete;
        OneRead& operator=(const OneRead&) = delete;

    private:
        SettingsFile& m_settings;
    };

    // While a OneRead holds the file: a number that changes with every hold and every write
    // through this object, so a value worked out from held settings may be kept while it
    // stays the same. 0 while the file is not held.
    quint64 heldVersion() const { return m_heldVersion; }

private:
    ProgramFolder m_folder;
    int m_oneReadDepth = 0;
    quint64 m_heldVersion = 0;
    quint64 m_versions = 0; // the last version given
    std::optional<ProfileFile> m_held;
};
