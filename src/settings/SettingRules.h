// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ProfileFile;

// The two settings rules on a profile file.

// The value of key in section. A missing key (or one holding the sentinel "error") is first
// written with defaultValue; the result is always what the file holds afterwards.
// Raises EIniFileException when that write fails.
QString readSetting(ProfileFile& file, const QString& section, const QString& key,
                    const QString& defaultValue);
QString readSetting(const QString& iniFile, const QString& section, const QString& key,
                    const QString& defaultValue);

// Stores value for key in section. Raises EIniFileException when the file cannot be written.
void writeSetting(ProfileFile& file, const QString& section, const QString& key,
                  const QString& value);
void writeSetting(const QString& iniFile, const QString& section, const QString& key,
                  const QString& value);
