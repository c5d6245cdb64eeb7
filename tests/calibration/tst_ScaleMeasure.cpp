// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/DistanceText.h"
#include "calibration/ScaleMeasure.h"

#include <QSignalSpy>
#include <QtTest>

// Measuring the scale by hand: the distances a person types, and the measurement's steps.
class tst_ScaleMeasure : public QObject {
    Q_OBJECT
private slots:
    void distances_data();
    void distances();
    void dragAskAndMeasure();
    void answers_data();
    void answers();
    void shortLineChangesNothing();
    void onlyWhileArmed();
};

// Zero can stand for a refusal because no accepted distance is zero: "0 m" itself has to be
// refused.
void tst_ScaleMeasure::distances_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("meters"); // 0: not a distance
    QTest::newRow("number alone") << "100" << 100.0;
    QTest::newRow("metres") << "100 m" << 100.0;
    QTest::newRow("kilometres, comma") << "1,5 km" << 1500.0;
    QTest::newRow("kilometres, point, no blank") << "0.5km" << 500.0;
    QTest::newRow("feet") << "500 ft" << 152.4;
    // 0.1 * 1609.344 m = 160.9344 m.
    QTest::newRow("miles, comma") << "0,1 mi" << 160.9344;
    QTest::newRow("upper case, blanks around") << "  2 KM " << 2000.0;
    QTest::newRow("decimal without a leading digit") << ",5 km" << 500.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("unit alone") << "km" << 0.0;
    QTest::newRow("zero") << "0 m" << 0.0;
    QTest::newRow("negative") << "-100 m" << 0.0;
    // With both a comma and a point the text is refused, not read as one thousand and a half.
    QTest::newRow("two separators") << "1,000.5 m" << 0.0;
    QTest::newRow("unknown unit") << "100 yd" << 0.0;
    QTest::newRow("words") << "honderd meter" << 0.0;
    QTest::newRow("two numbers") << "100 200" << 0.0;
}

void tst_ScaleMeasure::distances() {
    QFETCH(QString, text);
    QFETCH(double, meters);
    const std::optional<double> read = parseDistanceMeters(text);
    if (meters == 0) {
        // On failure this prints the distance that was wrongly read.
        QVERIFY2(!read, qPrintable(QString::number(read.value_or(0))));
        return;
    }
    QVERIFY(read);
    QCOMPARE(*read, meters);
}

void tst_ScaleMeasure::dragAskAndMeasure() {
    ScaleMeasure measure;
    // The spies are connected before arm(), so the signal of arming is counted too.
    QSignalSpy lines(&measure, &ScaleMeasure::lineChanged);
    QSignalSpy asked(&measure, &ScaleMeasure::distanceAsked);
    QSignalSpy measured(&measure, &ScaleMeasure::measured);
    QSignalSpy armed(&measure, &ScaleMeasure::armedChanged);
    measure.arm();
    measure.press({100, 200});
    measure.move({130, 240});
    // From (100, 200) to (130, 240) is 30 across and 40 down: sqrt(900 + 1600) = 50 pixels, the
    // signal's second argument.
    QCOMPARE(lines.last().at(1).toDouble(), 50.0);
    // The release point counts, not the last move: 60 across and 80 down give the 100 pixels asked
    // about.
    measure.release({160, 280});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().first().toDouble(), 100.0);
    measure.answer("1,5 km");
    QCOMPARE(measured.size(), 1);
    // The signal carries the distance in metres first, then the line's length in pixels: 1500 m
    // over 100 pixels.
    QCOMPARE(measured.first().at(0).toDouble(), 1500.0);
    QCOMPARE(measured.first().at(1).toDouble(), 100.0);
    QVERIFY(!measure.armed());
    QVERIFY(lines.last().at(0).toLine().isNull()); // the line goes with the measurement
    // Once for arming and once for the end of the measurement.
    QCOMPARE(armed.size(), 2);
}

void tst_ScaleMeasure::answers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("warning"); // empty: none
    // A null string means the question was cancelled, which ends the measurement without a
    // warning; the blanks in the next row are an answer given, and do warn.
    QTest::newRow("cancelled") << QString() << "";
    QTest::newRow("empty") << "  "
                           << "Er is geen afstand opgegeven. De schaal blijft zoals hij was.";
    QTest::newRow("unreadable") << "veel"
                                << "\"veel\" is geen afstand. Geef een getal met een eenheid, "
                                   "bijvoorbeeld 100 m, 1,5 km, 500 ft of 0,1 mi. De schaal "
                                   "blijft zoals hij was.";
}

// An answer that is no distance changes nothing and ends the measurement.
void tst_ScaleMeasure::answers() {
    QFETCH(QString, answer);
    QFETCH(QString, warning);
    ScaleMeasure measure;
    QSignalSpy measured(&measure, &ScaleMeasure::measured);
    QSignalSpy warnings(&measure, &ScaleMeasure::warning);
    measure.arm();
    measure.press({0, 0});
    // The line is 50 pixels, above the 10 pixel minimum, so a warning can only come from the
    // answer.
    measure.release({0, 50});
    measure.answer(answer);
    QCOMPARE(measured.size(), 0);
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QCOMPARE(warnings.first().first().toString(), warning);
    QVERIFY(!measure.armed());
}

// Tries both sides of the minimum length: exactly 10 pixels still leads to the question, just
// under it ends the measurement with a warning.
void tst_ScaleMeasure::shortLineChangesNothing() {
    ScaleMeasure measure;
    QSignalSpy asked(&measure, &ScaleMeasure::distanceAsked);
    QSignalSpy warnings(&measure, &ScaleMeasure::warning);
    measure.arm();
    measure.press({10, 10});
    // 6 across and 8 down: sqrt(36 + 64) = 10.
    measure.release({16, 18}); // 10 pixels: long enough
    QCOMPARE(asked.size(), 1);
    // Cancelling ends the first measurement. Without it the next arm() would switch the measuring
    // off instead of starting a new one.
    measure.answer(QString());
    measure.arm();
    measure.press({10, 10});
    // 9 across and 3 down: sqrt(81 + 9) is about 9.49.
    measure.release({19, 13}); // 9.5 pixels
    QCOMPARE(asked.size(), 1);
    // A single warning in total also shows that the cancelled first measurement gave none.
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.first().first().toString().startsWith("De lijn is korter dan 10 pixels."));
    QVERIFY(!measure.armed());
}

// Not armed, the pointer draws nothing; pressing "Meet schaal" again ends the measurement.
void tst_ScaleMeasure::onlyWhileArmed() {
    ScaleMeasure measure;
    QSignalSpy lines(&measure, &ScaleMeasure::lineChanged);
    // A full drag with an answer, but without arm() first: not one line signal may come of it.
    measure.press({0, 0});
    measure.move({0, 50});
    measure.release({0, 50});
    measure.answer("100");
    QCOMPARE(lines.size(), 0);
    measure.arm();
    // The second call works as a toggle and disarms.
    measure.arm();
    QVERIFY(!measure.armed());
}

QTEST_GUILESS_MAIN(tst_ScaleMeasure)
#include "tst_ScaleMeasure.moc"
