// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/ScaleGuessLine.h"
#include "app/uRingwacht.h"
#include "app/ViewGuide.h"
#include "platform/Exceptions.h"
#include "support/FormControls.h"
#include "support/MemoryScreenSource.h"
#include "support/TestAppDir.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTranslator>
#include <QtTest>
#include <QXmlStreamReader>

#ifndef RINGWACHT_PROGRAM
#error "the build names the program file (RINGWACHT_PROGRAM)"
#endif

// The language the window speaks: chosen by the setting or the system, and every text of the
// window in it, compared with the translation tables of translations/: no Dutch left in English
// or German, nothing untranslated in any.

namespace {

// One text of the program in its three languages.
struct Message {
    QString nl, en, de;
    QString in(const QString& code) const {
        return code == QLatin1String("en") ? en : code == QLatin1String("de") ? de : nl;
    }
};

// The messages of one translation table: source and translation.
QList<std::pair<QString, QString>> readTable(const QString& code) {
    QFile file(QStringLiteral(":/tables/ringwacht_%1.ts").arg(code));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QList<std::pair<QString, QString>> table;
    QXmlStreamReader xml(&file);
    QString source;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            table.append({source, xml.readElementText()});
    }
    return table;
}

QList<Message> loadMessages() {
    QList<Message> messages;
    QHash<QString, QString> de;
    for (const auto& [source, target] : readTable(QStringLiteral("de")))
        de.insert(source, target);
    for (const auto& [source, target] : readTable(QStringLiteral("en")))
        messages.append({source, target, de.value(source)});
    return messages;
}

const QList<Message>& messages() {
    static const QList<Message> all = loadMessages();
    return all;
}

// Whether `text` is `form` with its %1, %2 ... filled in.
bool fills(const QString& form, const QString& text) {
    QString pattern = QRegularExpression::escape(form);
    pattern.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral(".*"));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(text)
        .hasMatch();
}

bool isText(const QString& text, const QString& code) {
    for (const Message& message : messages())
        if (fills(message.in(code), text))
            return true;
    return false;
}

// Texts that are the same in every language: the program's name, the close button's cross,
// the scale label's "200m".
bool isLanguageFree(const QString& text) {
    static const QRegularExpression free(
        QStringLiteral("^(Ringwacht|x|\\d+ ?m( \u00D7\\d+)?|\\d+ ?km)$"));
    return free.match(text).hasMatch();
}

// Every text the window shows or tells: captions, hints, descriptions for assistive
// technology, the title, and the texts it paints over the view.
QStringList windowTexts(TForm2& form) {
    QStringList texts{form.windowTitle(), scaleGuessText()};
    texts << viewGuideTexts(ViewGuide::FirstSteps) << viewGuideTexts(ViewGuide::TeachLine);
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        for (const QString& text :
             {widget->toolTip(), widget->accessibleDescription(), widget->windowTitle()})
            texts << text.split(QLatin1Char('\n'));
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
    }
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// Removes the translators installed on the application.
void dropLanguage() {
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

// Starts the window in the folder of `dir`, and opens the icon panel of the zoom slot and of
// an icon slot in turn, so their captions are read too; the texts seen.
QStringList startAndWalk(const TestAppDir& dir) {
    MemoryScreenSource screen;
    TForm2 form(screen, dir.exeName());
    FormControls controls(form);
    QStringList texts = windowTexts(form);
    for (SpeedButton* slot : {controls.SpeedButton6, controls.SpeedButton2}) {
        slot->click();
        texts << windowTexts(form);
    }
    texts.removeDuplicates();
    return texts;
}

// What is wrong with the window's texts in `code`: a text not of that language.
QStringList foreignTexts(const QStringList& texts, const QString& code) {
    QStringList foreign;
    for (const QString& text : texts)
        if (!isLanguageFree(text) && !isText(text, code))
            foreign << text;
    return foreign;
}

} // namespace

class tst_Language : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { dropLanguage(); }
    void choice_data();
    void choice();
    void settingValues_data();
    void settingValues();
    void tablesComplete();
    void windowBySetting_data();
    void windowBySetting();
    void windowBySystem_data();
    void windowBySystem();
    void windowInSystemLanguage();
    void helpBySystem_data();
    void helpBySystem();
    void firstStartWritesNoLanguage();
    void refusedSetting();
    void captionsFit_data();
    void captionsFit();
    void qtOwnTexts_data();
    void qtOwnTexts();
};

void tst_Language::choice_data() {
    QTest::addColumn<LanguageSetting>("setting");
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("code");
    const auto Auto = LanguageSetting::Automatic;
    QTest::newRow("Dutch system") << Auto << QStringList{"nl-NL"} << "nl";
    QTest::newRow("Flemish system") << Auto << QStringList{"nl-BE", "fr-BE"} << "nl";
    QTest::newRow("German system") << Auto << QStringList{"de-DE"} << "de";
    QTest::newRow("Austrian system") << Auto << QStringList{"de-AT", "en-GB"} << "de";
    QTest::newRow("Swiss German system") << Auto << QStringList{"de-CH"} << "de";
    QTest::newRow("English system") << Auto << QStringList{"en-US"} << "en";
    QTest::newRow("French system") << Auto << QStringList{"fr-FR"} << "en";
    QTest::newRow("French, then German") << Auto << QStringList{"fr-FR", "de-DE"} << "de";
    QTest::newRow("English before German") << Auto << QStringList{"en-GB", "de-DE"} << "en";
    QTest::newRow("no languages (C locale)") << Auto << QStringList{} << "en";
    QTest::newRow("set Dutch on a German system")
        << LanguageSetting::Dutch << QStringList{"de-DE"} << "nl";
    QTest::newRow("set English on a Dutch system")
        << LanguageSetting::English << QStringList{"nl-NL"} << "en";
    QTest::newRow("set German on an English system")
        << LanguageSetting::German << QStringList{"en-US"} << "de";
}

void tst_Language::choice() {
    QFETCH(LanguageSetting, setting);
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, code);
    QCOMPARE(chooseLanguage(setting, uiLanguages), code);
}

void tst_Language::settingValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("setting"); // -1: refused
    QTest::newRow("auto") << "auto" << int(LanguageSetting::Automatic);
    QTest::newRow("AUTO with blanks") << " AUTO " << int(LanguageSetting::Automatic);
    QTest::newRow("nl") << "nl" << int(LanguageSetting::Dutch);
    QTest::newRow("en") << "en" << int(LanguageSetting::English);
    QTest::newRow("De") << "De" << int(LanguageSetting::German);
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("a name") << "Deutsch" << -1;
    QTest::newRow("a locale") << "de_DE" << -1;
    QTest::newRow("fr") << "fr" << -1;
}

void tst_Language::settingValues() {
    QFETCH(QString, text);
    QFETCH(int, setting);
    if (setting < 0) {
        try {
            parseLanguage(text);
            QFAIL("taken");
        } catch (const EConvertError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("'%1' is not a valid language: auto, nl, en or de").arg(text));
        }
    } else {
        QCOMPARE(int(parseLanguage(text)), setting);
    }
}

// Every text has a translation in both languages; the ones the same in English as in Dutch
// are words both use.
void tst_Language::tablesComplete() {
    QVERIFY(messages().size() > 50);
    const QStringList sameInEnglish{"Start scan", "Stop scan", "Save & edit", "OK",
                                    "Google Maps autozoom"};
    for (const Message& message : messages()) {
        QVERIFY2(!message.en.isEmpty() && !message.de.isEmpty(), qPrintable(message.nl));
        QVERIFY2(message.en != message.nl || sameInEnglish.contains(message.nl),
                 qPrintable(message.nl));
        QVERIFY2(message.de != message.nl || message.nl == QLatin1String("OK"),
                 qPrintable(message.nl));
        // Every %n of the source is in the translation.
        for (int n = 1; n <= 9; ++n) {
            const QString place = QStringLiteral("%%1").arg(n);
            QVERIFY2(message.nl.contains(place) == message.en.contains(place),
                     qPrintable(message.en));
            QVERIFY2(message.nl.contains(place) == message.de.contains(place),
                     qPrintable(message.de));
        }
    }
}

void tst_Language::windowBySetting_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("code");
    QTest::newRow("nl") << "nl"
                        << "nl";
    QTest::newRow("en") << "en"
                        << "en";
    QTest::newRow("de") << "de"
                        << "de";
    QTest::newRow("DE, with blanks") << " DE "
                                     << "de";
}

void tst_Language::windowBySetting() {
    QFETCH(QString, setting);
    QFETCH(QString, code);
    TestAppDir dir;
    dir.writeFile(QStringLiteral("Setup.ini"),
                  QStringLiteral("[settings]\r\nlanguage=%1\r\n").arg(setting).toLatin1());
    QCOMPARE(installProgramLanguage(*qApp, dir.exeName()), QString());
    const QStringList texts = startAndWalk(dir);
    QVERIFY(texts.size() > 30);
    const QStringList foreign = foreignTexts(texts, code);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1String(" | "))));
    // The choice is read, not written back.
    QCOMPARE(dir.readFile(QStringLiteral("Setup.ini")).count(QByteArrayLiteral("language=")), 1);
}

// The system's language, as the desktop sets it, in a run of this test program of its own
// (a program reads its system's language once).
void tst_Language::windowBySystem_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("code");
    QTest::newRow("LANG Dutch") << QStringList{"LANG=nl_NL.UTF-8"} << "nl";
    QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << "de";
    QTest::newRow("LC_ALL German over LANG Dutch")
        << QStringList{"LANG=nl_NL.UTF-8", "LC_ALL=de_DE.UTF-8"} << "de";
    QTest::newRow("LANG English") << QStringList{"LANG=en_GB.UTF-8"} << "en";
    QTest::newRow("LANG French") << QStringList{"LANG=fr_FR.UTF-8"} << "en";
    QTest::newRow("C locale") << QStringList{"LANG=C"} << "en";
}

void tst_Language::windowBySystem() {
#ifdef Q_OS_WIN
    QSKIP("Windows takes its language from its own settings, not from the environment");
#endif
    QFETCH(QStringList, environment);
    QFETCH(QString, code);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QLatin1String(name));
    for (const QString& pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    env.insert(QStringLiteral("RINGWACHT_TEST_LANGUAGE"), code);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("windowInSystemLanguage")});
    QVERIFY(run.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    QVERIFY2(run.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("PASS   : tst_Language::windowInSystemLanguage()")),
             qPrintable(output));
}

// Run by windowBySystem in a program of its own, told the language to expect.
void tst_Language::windowInSystemLanguage() {
    const QString code = qEnvironmentVariable("RINGWACHT_TEST_LANGUAGE");
    if (code.isEmpty())
        QSKIP("run by windowBySystem");
    TestAppDir dir;
    QCOMPARE(installProgramLanguage(*qApp, dir.exeName()), QString());
    const QStringList foreign = foreignTexts(startAndWalk(dir), code);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1String(" | "))));
}

// --help in the system's language, from the program itself.
void tst_Language::helpBySystem_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("usage");
    QTest::newRow("Dutch") << "nl_NL.UTF-8"
                           << "Gebruik: ringwacht";
    QTest::newRow("German") << "de_DE.UTF-8"
                            << "Aufruf: ringwacht";
    QTest::newRow("English") << "en_US.UTF-8"
                             << "Usage: ringwacht";
}

void tst_Language::helpBySystem() {
#ifdef Q_OS_WIN
    QSKIP("Windows takes its language from its own settings, not from the environment");
#endif
    QFETCH(QString, lang);
    QFETCH(QString, usage);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), lang);
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(RINGWACHT_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(run.waitForFinished(60000));
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    QVERIFY2(output.contains(usage), qPrintable(output));
}

// The first start in a language of its own choosing adds no line for it: the settings file
// holds what it held without this setting.
void tst_Language::firstStartWritesNoLanguage() {
    TestAppDir dir;
    QCOMPARE(installProgramLanguage(*qApp, dir.exeName()), QString());
    {
        MemoryScreenSource screen;
        TForm2 form(screen, dir.exeName());
    }
    QVERIFY(!dir.readFile(QStringLiteral("Setup.ini")).contains("language"));
}

// A value the setting does not take: the system's language serves, and the fault is told.
void tst_Language::refusedSetting() {
    TestAppDir dir;
    dir.writeFile(QStringLiteral("Setup.ini"), "[settings]\r\nlanguage=fr\r\n");
    QCOMPARE(installProgramLanguage(*qApp, dir.exeName()),
             QStringLiteral("'fr' is not a valid language: auto, nl, en or de"));
}

void tst_Language::captionsFit_data() {
    QTest::addColumn<QString>("code");
    for (const char* code : {"nl", "en", "de"})
        QTest::newRow(code) << code;
}

// At every language's texts nothing is cut: the icon panel's buttons and box (for the zoom
// slot and an icon slot), the scale label in each of its states, the line on teaching an icon
// across the view.
void tst_Language::captionsFit() {
    QFETCH(QString, code);
    installLanguage(*qApp, code);
    TestAppDir dir;
    MemoryScreenSource screen;
    TForm2 form(screen, dir.exeName());
    FormControls controls(form);
    for (SpeedButton* slot : {controls.SpeedButton6, controls.SpeedButton2}) {
        slot->click();
        for (QAbstractButton* button : controls.Panel2->findChildren<QAbstractButton*>()) {
            if (isLanguageFree(button->text()))
                continue; // the close button's cross, drawn as the design has it
            // The text and what the style puts beside it: a push button's margins and frame,
            // a check box's box and the gap after it.
            const QStyle* style = button->style();
            const auto metric = [&](QStyle::PixelMetric m) {
                return style->pixelMetric(m, nullptr, button);
            };
            const int text = button->fontMetrics().horizontalAdvance(button->text());
            const int needed = qobject_cast<QPushButton*>(button)
                                   ? text + 2 * (metric(QStyle::PM_ButtonMargin) +
                                                 metric(QStyle::PM_DefaultFrameWidth))
                                   : text + metric(QStyle::PM_IndicatorWidth) +
                                         metric(QStyle::PM_CheckBoxLabelSpacing);
            QVERIFY2(needed <= button->width(), qPrintable(QStringLiteral("%1: %2 of %3 pixels")
                                                               .arg(button->text())
                                                               .arg(needed)
                                                               .arg(button->width())));
        }
    }
    const auto labelFits = [&] {
        const QLabel* label = controls.lbSchaal;
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
    };
    form.mapScale().setMeasuredScale(100, 80);
    QVERIFY2(labelFits(), qPrintable(controls.lbSchaal->text()));
    form.mapScale().setScaleBarScale(200, 120, QStringLiteral("200 m = 120 px"));
    QVERIFY2(labelFits(), qPrintable(controls.lbSchaal->text()));
    const QString teach = viewGuideTexts(ViewGuide::TeachLine).constFirst();
    QVERIFY2(controls.Image1->fontMetrics().horizontalAdvance(teach) <=
                 controls.Image1->width() - 16,
             qPrintable(teach));
}

void tst_Language::qtOwnTexts_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("nl") << "nl"
                        << "Annuleren";
    QTest::newRow("de") << "de"
                        << "Abbrechen";
    QTest::newRow("en") << "en"
                        << "Cancel";
}

// Qt's own texts (a message box's buttons, the file dialog) in the same language, from Qt's
// translations folder (Debian's qt6-translations-l10n).
void tst_Language::qtOwnTexts() {
#ifdef Q_OS_WIN
    QSKIP("the Windows zip carries Qt's translations beside the program: tst_WindowsZip");
#endif
    QFETCH(QString, code);
    QFETCH(QString, cancel);
    installLanguage(*qApp, code);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

QTEST_MAIN(tst_Language)
#include "tst_Language.moc"
