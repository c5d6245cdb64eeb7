// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleBarReading.h"
#include "support/ScriptedTextReader.h"

#include <QPainter>
#include <QtTest>

namespace {

const QColor Ground(0xf2, 0xef, 0xe9);
const QColor Line(0x33, 0x33, 0x33);

// A scale bar drawn as Leaflet draws one: a box of `metric` pixels above a base line at row
// `base`, and one of `imperial` pixels hanging below it where that is not 0.
void drawBar(QImage& image, int left, int base, int metric, int imperial) {
    QPainter p(&image);
    p.fillRect(left, base, std::max(metric, imperial), 2, Line);
    p.fillRect(left, base - 16, 2, 16, Line);
    p.fillRect(left + metric - 2, base - 16, 2, 16, Line);
    // Blocks for the label's letters, which the scripted engine reads as it is told.
    p.fillRect(left + 6, base - 12, 10, 8, Line);
    if (imperial > 0) {
        p.fillRect(left, base + 2, 2, 16, Line);
        p.fillRect(left + imperial - 2, base + 2, 2, 16, Line);
        p.fillRect(left + 6, base + 6, 10, 8, Line);
    }
}

QImage ground() {
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Ground);
    return image;
}

} // namespace

// What a scale bar's reading gives, with the labels' texts scripted: the first bar whose
// reading holds, never half of one.
class tst_ScaleBarReading : public QObject {
    Q_OBJECT
private slots:
    void readings_data();
    void readings();
    void nothingToRead();
    void stepsInOneWay_data();
    void stepsInOneWay();
};

void tst_ScaleBarReading::readings_data() {
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("imperial");
    QTest::addColumn<QStringList>("texts"); // as the engine reads them, box by box
    QTest::addColumn<QString>("reading");   // empty for none
    // Over both boxes of a bar: each is drawn to a whole pixel, together they are longer.
    QTest::addColumn<double>("metersPerPixel");
    // Labels read: one per box; a bar of two boxes that fails is read once more with its
    // labels prepared the other way, up to the first label that fails again.
    QTest::addColumn<int>("asked");
    QTest::newRow("metric alone") << 123 << 0 << QStringList{"200 m"} << "200 m = 123 px"
                                  << 200.0 / 123 << 1;
    QTest::newRow("blank lost, km")
        << 100 << 0 << QStringList{"1km"} << "1 km = 100 px" << 10.0 << 1;
    QTest::newRow("both agree, metric longer")
        << 68 << 52 << QStringList{"200m", "500 ft"} << "200 m = 68 px" << (200 + 152.4) / 120 << 2;
    QTest::newRow("both agree, imperial longer") << 80 << 81 << QStringList{"300 m", "1000 ft"}
                                                 << "1000 ft = 81 px" << (300 + 304.8) / 161 << 2;
    QTest::newRow("agree within 1.6 %") << 100 << 90 << QStringList{"100 m", "300 ft"}
                                        << "100 m = 100 px" << (100 + 91.44) / 190 << 2;
    QTest::newRow("disagree by 3.8 %: dropped whole")
        << 100 << 88 << QStringList{"100 m", "300 ft"} << "" << 0.0 << 3;
    QTest::newRow("imperial unreadable: dropped whole")
        << 68 << 52 << QStringList{"200 m", "5O0 ft"} << "" << 0.0 << 3;
    QTest::newRow("imperial read the other way")
        << 68 << 52 << QStringList{"200 m", "5O0 ft", "200 m", "500 ft"} << "200 m = 68 px"
        << (200 + 152.4) / 120 << 4;
    QTest::newRow("the other way disagrees too")
        << 68 << 52 << QStringList{"200 m", "5O0 ft", "200 m", "300 ft"} << "" << 0.0 << 4;
    QTest::newRow("not a round value") << 120 << 0 << QStringList{"250 m"} << "" << 0.0 << 1;
    QTest::newRow("no unit") << 120 << 0 << QStringList{"200"} << "" << 0.0 << 1;
    QTest::newRow("nothing read") << 120 << 0 << QStringList{""} << "" << 0.0 << 1;
}

void tst_ScaleBarReading::readings() {
    QFETCH(int, metric);
    QFETCH(int, imperial);
    QFETCH(QStringList, texts);
    QFETCH(QString, reading);
    QFETCH(double, metersPerPixel);
    QFETCH(int, asked);
    QImage image = ground();
    drawBar(image, 40, 100, metric, imperial);
    ScriptedTextReader reader(texts);
    const std::optional<ScaleReading> read = readScaleBar(image, reader);
    QCOMPARE(read ? read->text() : QString(), reading);
    QCOMPARE(read ? read->metersPerPixel() : 0.0, metersPerPixel);
    // Every label was read off its own box's inside.
    QCOMPARE(reader.asked.size(), asked);
    for (qsizetype i = 0; i < reader.asked.size(); i += 2)
        QCOMPARE(reader.asked[i].width(), metric - 4);
    for (qsizetype i = 1; i < reader.asked.size(); i += 2)
        QCOMPARE(reader.asked[i].width(), imperial - 4);
}

// A bar whose reading fails gives way to the next bar down; no bar, no reading.
void tst_ScaleBarReading::nothingToRead() {
    QImage image = ground();
    drawBar(image, 40, 60, 120, 0);
    drawBar(image, 300, 160, 150, 0);
    ScriptedTextReader twoBars({"2S0 m", "50 m"});
    const std::optional<ScaleReading> read = readScaleBar(image, twoBars);
    QVERIFY(read);
    QCOMPARE(read->text(), "50 m = 150 px");
    QCOMPARE(read->metersPerPixel(), 50.0 / 150);

    ScriptedTextReader none({"200 m"});
    QVERIFY(!readScaleBar(ground(), none));
    QVERIFY(none.asked.isEmpty());
}

// OpenLayers' bar of steps (500 ft over 84 px, 250 ft half-way): its two labels are read in
// each way of preparing them in turn, and the first way in which both agree gives the
// reading; a whole label of one way never goes with the half-way label of another.
void tst_ScaleBarReading::stepsInOneWay_data() {
    QTest::addColumn<QStringList>("texts"); // whole, half-way, whole, half-way, ... by way
    QTest::addColumn<QString>("reading");   // empty for none
    QTest::addColumn<int>("asked");
    QTest::newRow("first way") << QStringList{"500 ft", "250 ft"} << "500 ft = 84 px" << 2;
    QTest::newRow("whole misread at first")
        << QStringList{"5O0 ft", "500 ft", "250 ft"} << "500 ft = 84 px" << 3;
    QTest::newRow("half-way misread at first")
        << QStringList{"500 ft", "25 ft", "500 ft", "250 ft"} << "500 ft = 84 px" << 4;
    QTest::newRow("halves of two ways agree, no way alone")
        << QStringList{"300 ft", "250 ft", "500 ft", "150 ft"} << "" << 4;
    QTest::newRow("a misreading whose half agrees")
        << QStringList{"300 ft", "150 ft"} << "300 ft = 84 px" << 2;
    QTest::newRow("no way reads") << QStringList{} << "" << 2;
}

void tst_ScaleBarReading::stepsInOneWay() {
    QFETCH(QStringList, texts);
    QFETCH(QString, reading);
    QFETCH(int, asked);
    const QImage shot(QStringLiteral(":/scalebar/olbar-19-x1.png"));
    QVERIFY(!shot.isNull());
    ScriptedTextReader reader(texts);
    const std::optional<ScaleReading> read = readScaleBar(shot, reader);
    QCOMPARE(read ? read->text() : QString(), reading);
    QCOMPARE(reader.asked.size(), asked);
}

QTEST_MAIN(tst_ScaleBarReading)
#include "tst_ScaleBarReading.moc"
