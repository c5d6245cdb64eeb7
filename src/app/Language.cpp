// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"

#include "platform/Exceptions.h"
#include "settings/ProgramFolder.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// English and Automatic both leave the switch for the "en" at the end. chooseLanguage settles
// Automatic by the system's languages before it calls this, so that case only completes the
// switch.
QString codeOf(LanguageSetting setting) {
    switch (setting) {
    case LanguageSetting::Dutch:
        return QStringLiteral("nl");
    case LanguageSetting::German:
        return QStringLiteral("de");
    case LanguageSetting::English:
    case LanguageSetting::Automatic:
        break;
    }
    return QStringLiteral("en");
}

// The folders Qt's own translations are looked for in: beside the program first.
QStringList qtTranslationFolders() {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

} // namespace

QString chooseLanguage(LanguageSetting setting, const QStringList& uiLanguages) {
    if (setting != LanguageSetting::Automatic)
        return codeOf(setting);
    // The order of the list decides, and English ends the search as Dutch and German do: "fr-FR",
    // "de-AT", "nl-NL" gives "de", while "en-GB", "nl-NL" gives "en". An empty list gives "en".
    for (const QString& name : uiLanguages) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::Dutch)
            return QStringLiteral("nl");
        if (language == QLocale::German)
            return QStringLiteral("de");
        if (language == QLocale::English)
            return QStringLiteral("en");
    }
    return QStringLiteral("en");
}

LanguageSetting languageSettingOf(const QString& programFile) {
    const ProgramFolder folder = ProgramFolder::forProgram(programFile);
    // A missing folder or settings file is answered here, before a SettingsFile is set up, so a
    // program without one simply follows the system.
    if (!folder.found() || !QFileInfo::exists(folder.file(SettingsFile::baseName())))
        return LanguageSetting::Automatic;
    SettingsFile settings;
    settings.setFolder(folder);
    return settings.language();
}

void installLanguage(QCoreApplication& app, const QString& code) {
    if (code != QLatin1String("nl")) {
        auto* own = new QTranslator(&app);
        // If loading fails the translator stays uninstalled, owned by the application, and the
        // program's texts remain Dutch.
        if (own->load(QStringLiteral(":/i18n/ringwacht_%1.qm").arg(code)))
            QCoreApplication::installTranslator(own);
    }
    auto* qt = new QTranslator(&app);
    // Dutch takes this part too, as Qt's own texts are not Dutch. The first folder with a loadable
    // file wins; without the break a second copy could be loaded over the first.
    for (const QString& folder : qtTranslationFolders())
        if (qt->load(QStringLiteral("qtbase_%1.qm").arg(code), folder)) {
            QCoreApplication::installTranslator(qt);
            break;
        }
}

QString installProgramLanguage(QCoreApplication& app, const QString& programFile) {
    LanguageSetting setting = LanguageSetting::Automatic;
    QString fault;
    try {
        // When this throws, the assignment does not happen and `setting` keeps Automatic, so a
        // language is installed after either failure.
        setting = languageSettingOf(programFile);
    } catch (const EConvertError& e) {
        fault = e.message();
    } catch (const Exception&) {
        // A settings file that cannot be read is the window's to report, at its start-up.
    }
    installLanguage(app, chooseLanguage(setting, QLocale::system().uiLanguages()));
    return fault;
}
