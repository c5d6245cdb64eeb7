// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingValues.h"

#include <QString>
#include <QStringList>

class QCoreApplication;

// The language the program speaks. Its own texts are written in Dutch, so Dutch needs no
// translation of them; English and German come from the translations built into the program
// (":/i18n/ringwacht_<code>.qm"). Qt's own texts (the file dialog, the buttons of a message
// box) come from Qt's translations, beside the program in "translations" (the Windows zip) or
// in Qt's own translations folder (Debian's qt6-translations-l10n).

// "nl", "en" or "de": the setting's choice, or where it is automatic the system's, by the
// first of the user's interface languages (QLocale::uiLanguages, most wanted first) that is
// Dutch or German, English for any other.
QString chooseLanguage(LanguageSetting setting, const QStringList& uiLanguages);

// The language setting of the program at `programFile`, from its settings file, without
// writing to it; automatic where there is no folder or no such line. Raises EConvertError
// for a value the setting does not take, and EFileError where the file cannot be read.
LanguageSetting languageSettingOf(const QString& programFile);

// Installs the translations of `code` on the application: Ringwacht's own (none for Dutch)
// and Qt's. Once per application, before any window is made.
void installLanguage(QCoreApplication& app, const QString& code);

// Chooses the language for the program at `programFile` by its setting and the system's
// languages and installs it. Where the setting cannot be read the system's language serves:
// a value the setting does not take is returned, for the window to report; a settings file
// that cannot be read is left to the window's start-up, which reports it. Empty otherwise.
QString installProgramLanguage(QCoreApplication& app, const QString& programFile);
