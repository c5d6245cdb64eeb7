// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleLabel.h"

#include <QtTest>

// Scale bar labels as a text engine reads them: only round map values with a unit count.
class tst_ScaleLabel : public QObject {
    Q_OBJECT
private slots:
    void labels_data();
    void labels();
};

// Rows with an empty label expect a refusal; their 0.0 is a filler that is not compared.
void tst_ScaleLabel::labels_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label"); // as shown; empty: no label
    QTest::addColumn<double>("meters");
    QTest::newRow("metres") << "200 m"
                            << "200 m" << 200.0;
    QTest::newRow("blank lost") << "200m"
                                << "200 m" << 200.0;
    QTest::newRow("kilometres") << "1 km"
                                << "1 km" << 1000.0;
    // A foot is 0.3048 m, so 500 * 0.3048 = 152.4.
    QTest::newRow("feet") << "500 ft"
                          << "500 ft" << 152.4;
    // A mile is 1609.344 m, so 0.2 * 1609.344 = 321.8688.
    QTest::newRow("miles with a point") << "0.2 mi"
                                        << "0.2 mi" << 321.8688;
    // The comma is read as a decimal sign, but the label is written back with a point.
    QTest::newRow("miles with a comma") << "0,5 mi"
                                        << "0.5 mi" << 804.672;
    QTest::newRow("three hundred") << "300 m"
                                   << "300 m" << 300.0;
    QTest::newRow("upper case unit") << "300 M"
                                     << "300 m" << 300.0;
    // The row above has a capital M accepted as metres, so here it is the number 202 that is
    // refused.
    QTest::newRow("misread: not round") << "202M"
                                        << "" << 0.0;
    QTest::newRow("misread: seven") << "700 m"
                                    << "" << 0.0;
    QTest::newRow("no unit") << "200"
                             << "" << 0.0;
    // "200 m" alone passes; the letter left over after it makes the whole text fail.
    QTest::newRow("stray letters") << "200 m i"
                                   << "" << 0.0;
    QTest::newRow("empty") << ""
                           << "" << 0.0;
}

void tst_ScaleLabel::labels() {
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(double, meters);
    const std::optional<ScaleLabel> read = parseScaleLabel(text);
    if (label.isEmpty()) {
        QVERIFY(!read);
        return;
    }
    // A failed QVERIFY returns from the test, so an empty optional is not dereferenced below.
    QVERIFY(read);
    QCOMPARE(read->text(), label);
    QCOMPARE(read->meters, meters);
}

QTEST_GUILESS_MAIN(tst_ScaleLabel)
#include "tst_ScaleLabel.moc"
