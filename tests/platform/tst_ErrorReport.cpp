// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "support/ErrorRecorder.h"

#include <QTimer>
#include <QtTest>

// Checks how errors become reports: the wording, the title, and that a failing handler does not
// take the program down. The wording is tested on plain strings. The guard tests keep an
// ErrorRecorder alive while handlers throw, then compare the texts it collected, which already
// have their full stop.
class tst_ErrorReport : public QObject {
    Q_OBJECT
private slots:
    void fullStopRule_data();
    void fullStopRule();
    void titleIsProgramName();
    void guardEndsHandlerAndGoesOn();
    void timerHandlerErrorIsReported();
};

void tst_ErrorReport::fullStopRule_data() {
    // The rows fit one rule on the last character: a stop is added when its code is above that of
    // the stop itself, 0x2E. So 8 (0x38) and / (0x2F) get one, while ' (0x27), ) (0x29) and the
    // stop do not. An empty text stays empty.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Bitmap image is not valid"
                            << "Bitmap image is not valid.";
    QTest::newRow("digit") << "level 8"
                           << "level 8.";
    QTest::newRow("quote sorts before the stop") << "'abc' is not a valid integer value"
                                                 << "'abc' is not a valid integer value.";
    QTest::newRow("ends with quote") << "'abc'"
                                     << "'abc'";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("bracket") << "(x)"
                             << "(x)";
    QTest::newRow("slash sorts after the stop") << "/tmp/"
                                                << "/tmp/.";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_ErrorReport::fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorReportText(message), shown);
}

void tst_ErrorReport::titleIsProgramName() {
    // The program file's name, first letter upper case, the rest lower case.
    QCOMPARE(applicationTitle(), QStringLiteral("Tst_errorreport"));
}

void tst_ErrorReport::guardEndsHandlerAndGoesOn() {
    ErrorRecorder recorder;
    QStringList steps;
    runGuarded([&] {
        steps << "first";
        throw EConvertError("'abc' is not a valid integer value");
        steps << "never";
    });
    runGuarded([&] { steps << "next handler"; });
    // A standard exception is reported by its what() text, under the same full stop rule as the
    // program's own exceptions.
    runGuarded([&] { throw std::runtime_error("plain failure"); });

    QCOMPARE(steps, QStringList({"first", "next handler"}));
    QCOMPARE(recorder.texts(),
             QStringList({"'abc' is not a valid integer value.", "plain failure."}));
    QCOMPARE(recorder.reports.first().title, applicationTitle());
}

void tst_ErrorReport::timerHandlerErrorIsReported() {
    ErrorRecorder recorder;
    QTimer timer;
    timer.setInterval(1);
    int beats = 0;
    // Qt does not support exceptions leaving a slot, so the guarded wrapper has to catch the error
    // before it reaches the event loop.
    QObject::connect(&timer, &QTimer::timeout, guarded([&] {
        ++beats;
        throw EFileError("Cannot open file");
    }));
    timer.start();
    QTRY_VERIFY(beats >= 2); // the loop goes on after the first error
    timer.stop();
    // Each beat raises an error, so at least two beats must have left two reports.
    QVERIFY(recorder.texts().size() >= 2);
    QCOMPARE(recorder.texts().first(), QStringLiteral("Cannot open file."));
}

QTEST_MAIN(tst_ErrorReport)
#include "tst_ErrorReport.moc"
