// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SafetyCircle.h"

#include <QtTest>

namespace {

constexpr QRgb Red = 0xffff0000;
const QRgb Map = qRgb(200, 180, 160);

QImage mapOf(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Map);
    return image;
}

} // namespace

class tst_SafetyCircle : public QObject {
    Q_OBJECT
private slots:
    void fillShades_data();
    void fillShades();
    void filledCircle();
    void outlineOnly();
    void clippedAtTheEdges();
};

void tst_SafetyCircle::fillShades_data() {
    QTest::addColumn<int>("light");
    QTest::addColumn<int>("shade");
    QTest::newRow("90: 229.5 to the even 230") << 90 << 230;
    QTest::newRow("30: 76.5 to the even 76") << 30 << 76;
    QTest::newRow("70: 178.5 to the even 178") << 70 << 178;
    QTest::newRow("10") << 10 << 26;
    QTest::newRow("50") << 50 << 128;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("100") << 100 << 255;
    QTest::newRow("below 0 held at 0") << -20 << 0;
    QTest::newRow("above 100 held at 100") << 250 << 255;
}

void tst_SafetyCircle::fillShades() {
    QFETCH(int, light);
    QFETCH(int, shade);
    QCOMPARE(fillShade(light), shade);
}

// The disc is the map ANDed with the fill, the ring opaque red, the rest untouched; drawing
// the same circle again changes nothing.
void tst_SafetyCircle::filledCircle() {
    QImage image = mapOf(300, 300);
    const QPoint c(150, 150);
    drawSafetyCircle(image, c, 54, fillShade(90));

    for (const QPoint ring :
         {QPoint(c.x() - 54, c.y()), QPoint(c.x() + 53, c.y()), QPoint(c.x(), c.y() - 54),
          QPoint(c.x(), c.y() + 53), QPoint(c.x() - 53, c.y()), QPoint(c.x() + 52, c.y())})
        QCOMPARE(image.pixel(ring), Red);
    QCOMPARE(image.pixel(c), qRgb(200, 180 & 230, 160 & 230));
    QCOMPARE(image.pixel(c.x() - 40, c.y()), qRgb(200, 180 & 230, 160 & 230));
    QCOMPARE(image.pixel(c.x() - 55, c.y()), Map);
    QCOMPARE(image.pixel(c.x() + 54, c.y()), Map);
    QCOMPARE(image.pixel(c.x() - 45, c.y() - 45), Map); // outside, in the box's corner

    const QImage once = image;
    drawSafetyCircle(image, c, 54, fillShade(90));
    QCOMPARE(image, once);
}

void tst_SafetyCircle::outlineOnly() {
    QImage image = mapOf(200, 200);
    drawSafetyCircle(image, QPoint(100, 100), 27, std::nullopt);
    QCOMPARE(image.pixel(100 - 27, 100), Red);
    QCOMPARE(image.pixel(100 + 26, 100), Red);
    QCOMPARE(image.pixel(100, 100), Map);
    QCOMPARE(image.pixel(100 - 20, 100), Map);
}

void tst_SafetyCircle::clippedAtTheEdges() {
    QImage image = mapOf(60, 40);
    drawSafetyCircle(image, QPoint(5, 5), 1695, fillShade(0)); // 5 m scale, reaches far out
    QCOMPARE(image.pixel(30, 20), qRgb(200, 0, 0));            // inside: only the map's red stays
    QImage corner = mapOf(60, 40);
    drawSafetyCircle(corner, QPoint(2, 2), 27, fillShade(90));
    QCOMPARE(corner.pixel(2 + 26, 2), Red);
    QCOMPARE(corner.pixel(2, 2 + 26), Red);
}

QTEST_GUILESS_MAIN(tst_SafetyCircle)
#include "tst_SafetyCircle.moc"
