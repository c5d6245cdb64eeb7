// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "settings/UserDataFolder.h"
#include "support/InstalledLayout.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QtTest>

// What the command line's own options print, and that every other command line opens the
// window.
class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and pairs them by name: a slot ending in _data fills
    // the table for the slot without that ending, so rename both together.
    void answers_data();
    void answers();
    void installedWithoutHome_data();
    void installedWithoutHome();
};

void tst_CommandLine::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("answered");
    // Parts that must each occur somewhere in the answer, not the whole text; an empty list asks
    // nothing of it.
    QTest::addColumn<QStringList>("printed");
    const QString program = QStringLiteral("/opt/rw/ringwacht");
    const QString folder = QDir::toNativeSeparators(QStringLiteral("/opt/rw/"));
    const QString settings = QDir::toNativeSeparators(QStringLiteral("/opt/rw/Setup.ini"));
    const QString version = QStringLiteral("Ringwacht ") + programVersion();
    QTest::newRow("--version") << QStringList{"--version"} << true
                               << QStringList{version, folder, settings};
    QTest::newRow("-v") << QStringList{"-v"} << true << QStringList{version, settings};
    QTest::newRow("--help") << QStringList{"--help"} << true
                            << QStringList{version, "--version", "--help", settings};
    // The option is found behind arguments meant for Qt, here a switch and its value.
    QTest::newRow("-h among Qt's own")
        << QStringList{"-platform", "xcb", "-h"} << true << QStringList{"--help"};
    QTest::newRow("nothing: the window") << QStringList{} << false << QStringList{};
    QTest::newRow("Qt's own: the window")
        << QStringList{"-platform", "offscreen"} << false << QStringList{};
}

void tst_CommandLine::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, answered);
    QFETCH(QStringList, printed);
    const CommandLineAnswer answer =
        answerCommandLine(arguments, QStringLiteral("/opt/rw/ringwacht"));
    QCOMPARE(answer.answered, answered);
    // The quick check and the full answer must agree on whether the command line is answered.
    QCOMPARE(asksCommandLineOption(arguments), answered);
    // Zero also where nothing is answered and the window opens.
    QCOMPARE(answer.exitCode, 0);
    for (const QString& part : printed)
        QVERIFY2(answer.text.contains(part), qPrintable(answer.text));
    // With an empty version the expected text would shrink to "Ringwacht " and the rows above
    // would prove less.
    QVERIFY(!programVersion().isEmpty());
}

void tst_CommandLine::installedWithoutHome_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("--version") << "--version";
    QTest::newRow("--help") << "--help";
}

// An installed program with no absolute home has no folder: the answer says why, names what to
// set and ends with failure.
void tst_CommandLine::installedWithoutHome() {
    QFETCH(QString, option);
    InstalledLayout installed;
    ScopedEnvironment environment;
    environment.set("HOME", QStringLiteral("relative"));
    // Unset, so that the relative HOME alone decides whether a folder is found.
    environment.set("XDG_DATA_HOME", std::nullopt);
    // Where a folder is found despite the relative HOME, the failure cannot be brought about, so
    // the test is skipped.
    if (!userDataFolder().path.isEmpty())
        QSKIP("the system's data folder does not come from HOME here");
    const CommandLineAnswer answer = answerCommandLine({option}, installed.programFile());
    QVERIFY(answer.answered);
    QCOMPARE(answer.exitCode, 1);
    // The version still comes first although the folder is missing, and the reason closes the
    // text; the quoted "relative" is the value set for HOME above.
    QVERIFY2(answer.text.startsWith(QStringLiteral("Ringwacht ") + programVersion()),
             qPrintable(answer.text));
    QVERIFY2(answer.text.endsWith(QStringLiteral(
                 "The folder for Ringwacht's settings cannot be found: HOME (\"relative\") is "
                 "not an absolute path. Set HOME or XDG_DATA_HOME to an absolute folder.\n")),
             qPrintable(answer.text));
    QVERIFY2(!answer.text.contains(QStringLiteral("Map: ")), qPrintable(answer.text));
}

// Runs with a QCoreApplication, so no display is needed; the -platform arguments in the rows are
// plain data for the function under test.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
