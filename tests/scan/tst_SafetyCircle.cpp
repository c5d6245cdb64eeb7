// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SafetyCircle.h"

#include <cmath>
#include <QPainter>
#include <QtTest>
#include <vector>

namespace {
constexpr double Pi = 3.14159265358979323846;
}

namespace {

constexpr QRgb Red = 0xffff0000;
// qRgb sets full alpha, as pixel() returns it for an RGB32 image, so the two compare equal.
const QRgb Map = qRgb(200, 180, 160);

QImage mapOf(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Map);
    return image;
}

// A circle as the painter draws it on the whole capture, one call after another: what the
// kept shapes must reproduce pixel for pixel.
void paintedCircle(QImage& capture, const QPoint& centre, int radius, std::optional<int> shade) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius);
    const QRectF ring = box.adjusted(1, 1, -1, -1);
    QPainter p(&capture);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (shade) {
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, *shade, *shade));
        p.drawEllipse(box);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
}

// A map with every pixel different, so a pixel masked by the wrong fill shows.
QImage noisyMap(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgb((x * 7 + y * 3) & 255, (x * 13 + y * 5) & 255, (x + y * 11) & 255));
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
    void asThePainterDrawsIt_data();
    void asThePainterDrawsIt();
    void manyInOnePass();
    void dashedCircles();
};

void tst_SafetyCircle::fillShades_data() {
    QTest::addColumn<int>("light");
    QTest::addColumn<int>("shade");
    QTest::newRow("90: 229.5 to the even 230") << 90 << 230;
    QTest::newRow("30: 76.5 to the even 76") << 30 << 76;
    QTest::newRow("70: 178.5 to the even 178") << 70 << 178;
    // 10 % of 255 is 25.5, which goes to the even 26.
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

    // The circle spans 108 pixels, from -54 to +53, so right and bottom reach one less than left
    // and top. The last two points are the ring's second pixel inwards.
    for (const QPoint ring :
         {QPoint(c.x() - 54, c.y()), QPoint(c.x() + 53, c.y()), QPoint(c.x(), c.y() - 54),
          QPoint(c.x(), c.y() + 53), QPoint(c.x() - 53, c.y()), QPoint(c.x() + 52, c.y())})
        QCOMPARE(image.pixel(ring), Red);
    // The fill leaves red alone; green becomes 180 & 230 = 164, and 160 & 230 stays 160.
    QCOMPARE(image.pixel(c), qRgb(200, 180 & 230, 160 & 230));
    QCOMPARE(image.pixel(c.x() - 40, c.y()), qRgb(200, 180 & 230, 160 & 230));
    QCOMPARE(image.pixel(c.x() - 55, c.y()), Map);
    QCOMPARE(image.pixel(c.x() + 54, c.y()), Map);
    QCOMPARE(image.pixel(c.x() - 45, c.y() - 45), Map); // outside, in the box's corner

    // ANDing twice with the same shade gives the same value, so a repeated scan does not darken
    // the disc.
    const QImage once = image;
    drawSafetyCircle(image, c, 54, fillShade(90));
    QCOMPARE(image, once);
}

void tst_SafetyCircle::outlineOnly() {
    QImage image = mapOf(200, 200);
    // Without a shade the disc keeps the map's pixels and just the ring is drawn.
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
    // The ring's left and top would lie at -25, off the picture; the right and bottom parts must
    // still be drawn in place.
    drawSafetyCircle(corner, QPoint(2, 2), 27, fillShade(90));
    QCOMPARE(corner.pixel(2 + 26, 2), Red);
    QCOMPARE(corner.pixel(2, 2 + 26), Red);
}

void tst_SafetyCircle::asThePainterDrawsIt_data() {
    QTest::addColumn<int>("radius");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<int>("shade"); // -1: no fill
    for (const int radius :
         {1, 2, 3, 4, 5, 7, 11, 13, 27, 40, 54, 81, 108, 161, 216, 300, 433, 1000, 1024})
        for (const QPoint& centre :
             {QPoint(400, 300), QPoint(0, 0), QPoint(3, 597), QPoint(-5, 200), QPoint(799, 1),
              QPoint(805, 604), QPoint(400, -radius + 2), QPoint(-radius + 1, 300),
              QPoint(800 + radius - 3, 599)})
            for (const int shade : {230, -1})
                QTest::addRow("r %d at %d,%d %s", radius, centre.x(), centre.y(),
                              shade < 0 ? "ring" : "filled")
                    << radius << centre << shade;
    QTest::newRow("beyond the kept shapes") << 1695 << QPoint(5, 5) << 0;
}

// The kept shapes draw what the painter draws, also where the capture's edges cut a circle.
void tst_SafetyCircle::asThePainterDrawsIt() {
    QFETCH(int, radius);
    QFETCH(QPoint, centre);
    QFETCH(int, shade);
    const std::optional<int> fill = shade < 0 ? std::nullopt : std::optional<int>(shade);
    QImage painted = noisyMap(800, 600);
    QImage drawn = painted;
    paintedCircle(painted, centre, radius, fill);
    drawSafetyCircle(drawn, centre, radius, fill);
    QCOMPARE(drawn, painted);
}

// Overlapping circles with different fills drawn in one pass, whole or piece by piece, are
// the painter's circles drawn one after another.
void tst_SafetyCircle::manyInOnePass() {
    const QImage map = noisyMap(300, 200);
    std::vector<PlacedCircle> circles;
    QImage painted = map;
    for (int i = 0; i < 12; ++i) {
        const PlacedCircle circle{QPoint((i * 53) % 310 - 5, (i * 37) % 210 - 5),
                                  i % 3 == 2 ? std::nullopt : std::optional<int>(i % 3 ? 76 : 230)};
        circles.push_back(circle);
        paintedCircle(painted, circle.centre, 40, circle.fillShade);
    }
    QImage whole = map;
    drawSafetyCircles(whole, QPoint(0, 0), circles, 40);
    QCOMPARE(whole, painted);
    for (const QRect& piece : {QRect(0, 0, 300, 200), QRect(17, 23, 101, 87),
                               QRect(250, 150, 50, 50), QRect(120, 0, 1, 200)}) {
        QImage part = map.copy(piece);
        drawSafetyCircles(part, piece.topLeft(), circles, 40);
        QCOMPARE(part, painted.copy(piece));
    }
}

// A circle of another radius: a dashed ring of pure red with the map left as it is inside,
// the same drawn whole or piece by piece.
void tst_SafetyCircle::dashedCircles() {
    const QImage map = noisyMap(300, 200);
    const std::vector<DashedCircle> circles{{{150, 100}, 80}, {{20, 30}, 300}, {{250, 190}, 12}};
    QImage whole = map;
    drawDashedCircles(whole, QPoint(0, 0), circles);
    for (const QRect& piece : {QRect(17, 23, 101, 87), QRect(250, 150, 50, 50),
                               QRect(120, 0, 1, 200), QRect(0, 99, 300, 3)}) {
        QImage part = map.copy(piece);
        drawDashedCircles(part, piece.topLeft(), circles);
        QCOMPARE(part, whole.copy(piece));
    }
    // Along the first ring, dashes and gaps; inside it no fill.
    int red = 0;
    const int samples = 720;
    for (int k = 0; k < samples; ++k) {
        const double a = 2 * Pi * k / samples;
        const QPoint p(150 + int(std::lround(79 * std::cos(a) - 0.5)),
                       100 + int(std::lround(79 * std::sin(a) - 0.5)));
        red += whole.pixel(p) == qRgb(255, 0, 0);
    }
    QVERIFY2(red > samples / 3 && red < samples * 9 / 10, qPrintable(QString::number(red)));
    QCOMPARE(whole.copy(110, 60, 80, 80), map.copy(110, 60, 80, 80));
    QVERIFY(dashedCircleArea(QPoint(150, 100), 80).contains(QRect(70, 20, 160, 160)));
}

QTEST_GUILESS_MAIN(tst_SafetyCircle)
#include "tst_SafetyCircle.moc"
