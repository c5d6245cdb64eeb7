// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/SafetyRadius.h"
#include "calibration/ScaleSteps.h"

#include <QtTest>

// Checks the table of scale steps in both directions, one row per position from 1 to 7. A position
// gives a step, whose metres give the caption and whose metres per pixel give the safety radius;
// the metres then have to lead back to the same step. As the metres grow from 5 to 400, the radius
// shrinks from 1695 to 27.
class tst_ScaleSteps : public QObject {
    Q_OBJECT
private slots:
    void scaleTable_data();
    void scaleTable();
};

void tst_ScaleSteps::scaleTable_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("meters");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("radius");
    QTest::newRow("1") << 1 << 5 << "5m" << 1695;
    QTest::newRow("2") << 2 << 10 << "10m" << 847;
    QTest::newRow("3") << 3 << 20 << "20m" << 435;
    QTest::newRow("4") << 4 << 50 << "50m" << 218;
    QTest::newRow("5") << 5 << 100 << "100m" << 109;
    QTest::newRow("6") << 6 << 200 << "200m" << 54;
    QTest::newRow("7") << 7 << 400 << "400m" << 27;
}

void tst_ScaleSteps::scaleTable() {
    QFETCH(int, position);
    QFETCH(int, meters);
    QFETCH(QString, caption);
    QFETCH(int, radius);
    const ScaleStep* step = scaleStepAt(position);
    // Stops the row here on a null step, before it is dereferenced.
    QVERIFY(step);
    QCOMPARE(step->meters, meters);
    QCOMPARE(scaleCaption(step->meters), caption);
    QCOMPARE(safetyRadius(step->metersPerPixel), radius);
    // Compares pointers: the lookup by metres must return the very same table entry, not an equal
    // copy.
    QCOMPARE(scaleStepFor(meters), step);
    // Positions count from 1, so 0 and 8 lie just outside the table and give null.
    QCOMPARE(scaleStepAt(0), nullptr);
    QCOMPARE(scaleStepAt(8), nullptr);
}

QTEST_GUILESS_MAIN(tst_ScaleSteps)
#include "tst_ScaleSteps.moc"
