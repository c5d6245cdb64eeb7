// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/PixelRatioChoice.h"
#include "calibration/ScaleSteps.h"
#include "platform/Exceptions.h"
#include "platform/screen/DesktopScale.h"

#include <QtTest>

// Checks how a map's whole-number pixel ratio is chosen from a setting and the desktop's scale,
// and how that scale is worked out from environment hints and a DPI. Qt Test runs each slot ending
// in _data first and then its namesake once per row, so the columns and the QFETCH names and types
// must match. The tests call free functions with plain values and share no state, so rows can be
// added or reordered freely.
class tst_PixelRatioChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void badSettings_data();
    void badSettings();
    void advice_data();
    void advice();
    void desktopScale_data();
    void desktopScale();
    void caption();
};

void tst_PixelRatioChoice::choice_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<double>("desktopScale");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("needsOneToOne");
    QTest::newRow("auto at 1") << "auto" << 1.0 << 1 << false;
    QTest::newRow("auto at 2") << "auto" << 2.0 << 2 << false;
    QTest::newRow("auto at 3") << "auto" << 3.0 << 3 << false;
    // A fractional scale goes down to a whole ratio, even half-way: 1.5 gives 1, not 2, and the
    // flag asks for 1:1 advice.
    QTest::newRow("auto at 1.25") << "auto" << 1.25 << 1 << true;
    QTest::newRow("auto at 1.5") << "auto" << 1.5 << 1 << true;
    // Being 0.005 off a whole number is within the tolerance, so no advice is given.
    QTest::newRow("auto at 2.005 counts as 2") << "auto" << 2.005 << 2 << false;
    QTest::newRow("Auto with blanks") << " Auto " << 2.0 << 2 << false;
    // A scale of 0 stands for unknown: the ratio falls back to 1, and 0 is not taken for a
    // fractional scale.
    QTest::newRow("auto without a known scale") << "auto" << 0.0 << 1 << false;
    QTest::newRow("a number beats the desktop") << "2" << 1.0 << 2 << false;
    QTest::newRow("1 at a fractional scale: no advice") << "1" << 1.5 << 1 << false;
    QTest::newRow("the largest") << "8" << 1.0 << 8 << false;
}

void tst_PixelRatioChoice::choice() {
    QFETCH(QString, setting);
    QFETCH(double, desktopScale);
    QFETCH(int, ratio);
    QFETCH(bool, needsOneToOne);
    const PixelRatioChoice choice = choosePixelRatio(parsePixelRatio(setting), desktopScale);
    QCOMPARE(choice.ratio, ratio);
    QCOMPARE(choice.needsOneToOne, needsOneToOne);
}

void tst_PixelRatioChoice::badSettings_data() {
    QTest::addColumn<QString>("setting");
    QTest::newRow("0") << "0";
    QTest::newRow("negative") << "-2";
    QTest::newRow("above 8") << "9";
    QTest::newRow("fraction") << "1.5";
    QTest::newRow("word") << "dubbel";
    QTest::newRow("empty") << "";
}

// A ratio the map cannot have is refused: a ratio of 0 would divide the slider by zero.
void tst_PixelRatioChoice::badSettings() {
    QFETCH(QString, setting);
    QVERIFY_THROWS_EXCEPTION(EConvertError, parsePixelRatio(setting));
}

void tst_PixelRatioChoice::advice_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("scaleText");
    // The zoom is 100 / scale, rounded to a whole per cent: 100 / 1.5 = 66.7 gives 67.
    QTest::newRow("125 %") << 1.25 << 80 << "125 %";
    QTest::newRow("150 %") << 1.5 << 67 << "150 %";
    QTest::newRow("175 %") << 1.75 << 57 << "175 %";
}

void tst_PixelRatioChoice::advice() {
    QFETCH(double, scale);
    QFETCH(int, zoom);
    QFETCH(QString, scaleText);
    QCOMPARE(oneToOneBrowserZoom(scale), zoom);
    const QString text = oneToOneAdvice(scale);
    QVERIFY(text.contains(scaleText));
    QVERIFY(text.contains(QStringLiteral("%1 %").arg(zoom)));
    QVERIFY(text.contains(QStringLiteral("1:1")));
}

void tst_PixelRatioChoice::desktopScale_data() {
    QTest::addColumn<QByteArray>("qt");
    QTest::addColumn<QByteArray>("gdk");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("scale");
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << 96.0 << 1.0;
    QTest::newRow("Xft.dpi 192") << QByteArray() << QByteArray() << 192.0 << 2.0;
    QTest::newRow("Xft.dpi 120") << QByteArray() << QByteArray() << 120.0 << 1.25;
    QTest::newRow("GDK_SCALE") << QByteArray() << QByteArray("2") << 96.0 << 2.0;
    // The three sources disagree on purpose: 1.5, 2 and 192 / 96 = 2. Only the first gives 1.5.
    QTest::newRow("QT_SCALE_FACTOR first") << QByteArray("1.5") << QByteArray("2") << 192.0 << 1.5;
    // Neither "x" nor "0" gives a scale, so the DPI decides: 144 / 96 = 1.5.
    QTest::newRow("unusable hints are skipped")
        << QByteArray("x") << QByteArray("0") << 144.0 << 1.5;
    QTest::newRow("no DPI either") << QByteArray() << QByteArray() << 0.0 << 1.0;
}

void tst_PixelRatioChoice::desktopScale() {
    QFETCH(QByteArray, qt);
    QFETCH(QByteArray, gdk);
    QFETCH(double, dpi);
    QFETCH(double, scale);
    QCOMPARE(desktopScaleFrom(qt, gdk, dpi), scale);
}

void tst_PixelRatioChoice::caption() {
    // Ratio 1, given or by default, adds no suffix.
    QCOMPARE(scaleCaption(200), QStringLiteral("200m"));
    QCOMPARE(scaleCaption(200, 1), QStringLiteral("200m"));
    QCOMPARE(scaleCaption(50, 2), QStringLiteral("50m \u00D72"));
}

// Runs without a GUI application, so these tests need no display and must not use widgets or
// windows.
QTEST_GUILESS_MAIN(tst_PixelRatioChoice)
#include "tst_PixelRatioChoice.moc"
