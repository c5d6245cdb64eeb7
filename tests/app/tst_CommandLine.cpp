/*
 * Runs answerCommandLine and asksCommandLineOption over a table of argument lists. Each row says
 * whether the arguments are answered without the window and which pieces of text the answer must
 * contain, and both functions must agree on the first. The program path is a fixed string, so the
 * expected folder and settings path do not depend on where the test runs.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QtTest>

// What the command line's own options print, and that every other command line opens the
// window.
class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

void tst_CommandLine::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("answered");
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
    // An option of Qt's and its value in front must not hide the -h.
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
    QCOMPARE(asksCommandLineOption(arguments), answered);
    QCOMPARE(answer.exitCode, 0);
    // Checks that each part is present, not its order or the text around it; the window rows list
    // no parts, so their text goes unchecked.
    for (const QString& part : printed)
        QVERIFY2(answer.text.contains(part), qPrintable(answer.text));
    QVERIFY(!programVersion().isEmpty());
}

// Runs on a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
