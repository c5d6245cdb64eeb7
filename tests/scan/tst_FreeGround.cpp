// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/DistanceField.h"
#include "scan/FreeGround.h"

#include <QRandomGenerator>
#include <QtTest>

using Points = std::vector<QPoint>;
Q_DECLARE_METATYPE(Points)

// The free ground on the pixel grid: the distance field against every point tried one by one,
// the readout at known pixels and scales, and the most room where its answer is known in
// closed form and against every spot of the area tried one by one.
class tst_FreeGround : public QObject {
    Q_OBJECT
private slots:
    void distancesExact_data();
    void distancesExact();
    void readouts_data();
    void readouts();
    void mostRoomKnown_data();
    void mostRoomKnown();
    void mostRoomAgainstEverySpot_data();
    void mostRoomAgainstEverySpot();
};

void tst_FreeGround::distancesExact_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<Points>("points");
    QTest::newRow("one point") << QRect(0, 0, 40, 30) << Points{{12, 7}};
    QTest::newRow("one column, points above and below")
        << QRect(0, 0, 40, 30) << Points{{20, 2}, {20, 27}, {20, 15}};
    QTest::newRow("points outside the area, and twice the same")
        << QRect(10, 5, 50, 40) << Points{{-30, 20}, {80, -7}, {33, 90}, {33, 90}, {14, 6}};
    QTest::newRow("one row of points")
        << QRect(0, 0, 64, 16) << Points{{0, 8}, {9, 8}, {21, 8}, {22, 8}, {63, 8}};
    QRandomGenerator random(7);
    for (int n : {2, 17, 120}) {
        Points points;
        for (int i = 0; i < n; ++i)
            points.emplace_back(random.bounded(-20, 220), random.bounded(-20, 140));
        QTest::addRow("%d random points", n) << QRect(0, 0, 200, 120) << points;
    }
    QTest::newRow("no point") << QRect(0, 0, 8, 8) << Points{};
}

void tst_FreeGround::distancesExact() {
    QFETCH(QRect, area);
    QFETCH(Points, points);
    int rows = 0;
    forEachDistanceRow(area, points, [&](int y, const std::int64_t* squared) {
        QCOMPARE(y, area.top() + rows++);
        for (int i = 0; i < area.width(); ++i) {
            const QPoint at(area.left() + i, y);
            if (squared[i] != squaredDistanceToNearest(at, points))
                QFAIL(qPrintable(QStringLiteral("at %1,%2: %3, not %4")
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(squared[i])
                                     .arg(squaredDistanceToNearest(at, points))));
        }
    });
    QCOMPARE(rows, area.height());
}

void tst_FreeGround::readouts_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Points>("centres");
    QTest::addColumn<double>("metersPerPixel");
    QTest::addColumn<QString>("text");
    // The scanned area 1000 x 600; 161 m are 80.5 pixels at 2 m a pixel.
    const Points one{{100, 100}};
    QTest::newRow("free, 100 px at 2 m")
        << QPoint(160, 180) << one << 2.0 << "vrij: 200 m tot de dichtstbijzijnde cache";
    QTest::newRow("too close, 50 px at 2 m")
        << QPoint(130, 140) << one << 2.0 << "te dichtbij: 100 m";
    QTest::newRow("160 m: too close") << QPoint(160, 180) << one << 1.6 << "te dichtbij: 160 m";
    QTest::newRow("161 m: free") << QPoint(160, 180) << one << 1.61
                                 << "vrij: 161 m tot de dichtstbijzijnde cache";
    QTest::newRow("the nearest of two") << QPoint(500, 300) << Points{{100, 100}, {500, 420}} << 2.0
                                        << "vrij: 240 m tot de dichtstbijzijnde cache";
    QTest::newRow("no centre near, the edge within 161 m")
        << QPoint(60, 500) << one << 2.0 << "onbekend: te dicht bij de rand";
    QTest::newRow("too close near the edge")
        << QPoint(30, 100) << one << 2.0 << "te dichtbij: 140 m";
    QTest::newRow("too close, outside the area")
        << QPoint(1040, 20) << Points{{990, 20}} << 2.0 << "te dichtbij: 100 m";
    QTest::newRow("outside the area")
        << QPoint(1200, 10) << one << 2.0 << "onbekend: buiten het gescande gebied";
    QTest::newRow("no centre at all")
        << QPoint(500, 300) << Points{} << 2.0 << "vrij: geen cache in het gescande gebied";
}

void tst_FreeGround::readouts() {
    QFETCH(QPoint, at);
    QFETCH(Points, centres);
    QFETCH(double, metersPerPixel);
    QFETCH(QString, text);
    QCOMPARE(spotText(readSpot(at, centres, QRect(0, 0, 1000, 600), metersPerPixel, 161)), text);
}

void tst_FreeGround::mostRoomKnown_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<Points>("centres");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QPoint>("spot"); // (-1, -1): none
    QTest::addColumn<qint64>("squared");
    // Two caches on the middle line: the inner corner farthest from both, the top left.
    QTest::newRow("two caches") << QRect(0, 0, 400, 200) << Points{{150, 100}, {250, 100}} << 50.0
                                << QPoint(50, 50) << qint64(100 * 100 + 50 * 50);
    // Three at the corners of an acute triangle: its circumcentre (140, 130), 50 from each,
    // where the inner area lies around it.
    QTest::newRow("triangle's circumcentre")
        << QRect(QPoint(115, 105), QPoint(165, 155)) << Points{{100, 100}, {180, 100}, {140, 180}}
        << 20.0 << QPoint(140, 130) << qint64(2500);
    // A cache beyond the left edge still counts: the far corners, the upper one first.
    QTest::newRow("cache beyond the edge") << QRect(0, 0, 200, 200) << Points{{-20, 100}} << 30.0
                                           << QPoint(169, 30) << qint64(189 * 189 + 70 * 70);
    // Every spot within 60 px of the one cache: none free.
    QTest::newRow("no free spot") << QRect(0, 0, 200, 200) << Points{{100, 100}} << 60.0
                                  << QPoint(-1, -1) << qint64(0);
    QTest::newRow("a radius past any area")
        << QRect(0, 0, 200, 200) << Points{{100, 100}} << 1e12 << QPoint(-1, -1) << qint64(0);
    QTest::newRow("area too small for a circle")
        << QRect(0, 0, 50, 50) << Points{{500, 500}} << 30.0 << QPoint(-1, -1) << qint64(0);
}

void tst_FreeGround::mostRoomKnown() {
    QFETCH(QRect, area);
    QFETCH(Points, centres);
    QFETCH(double, radius);
    QFETCH(QPoint, spot);
    QFETCH(qint64, squared);
    const QRect inner = innerArea(area, radius);
    const std::optional<MostRoom> room = mostRoom(inner, centres, radius);
    QCOMPARE(room ? room->spot : QPoint(-1, -1), spot);
    QCOMPARE(room ? qint64(room->squared) : qint64(0), squared);
    // In the same pass, the free ground: the spots no centre is nearer to than the radius.
    QImage tint;
    const QRgb green = qRgba(0, 160, 60, 64);
    const std::optional<MostRoom> again = mostRoom(inner, centres, radius, &tint, green);
    QCOMPARE(again ? again->spot : QPoint(-1, -1), spot);
    QCOMPARE(tint.size(), inner.size());
    for (int y = 0; y < tint.height(); ++y)
        for (int x = 0; x < tint.width(); ++x) {
            const QPoint at = inner.topLeft() + QPoint(x, y);
            const bool free = double(squaredDistanceToNearest(at, centres)) >= radius * radius;
            if (tint.pixel(x, y) != (free ? qPremultiply(green) : 0u))
                QFAIL(qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
        }
}

void tst_FreeGround::mostRoomAgainstEverySpot_data() {
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<Points>("centres");
    QRandomGenerator random(13);
    for (int n : {1, 2, 5, 17, 60}) {
        Points points;
        for (int i = 0; i < n; ++i)
            points.emplace_back(random.bounded(-30, 230), random.bounded(-30, 150));
        QTest::addRow("%d random centres", n) << QRect(10, 5, 180, 110) << points;
    }
    // Ties everywhere: the first spot in row order among the farthest.
    QTest::newRow("a grid of centres")
        << QRect(0, 0, 90, 60) << Points{{0, 0}, {30, 0}, {60, 0}, {0, 30}, {30, 30}, {60, 30}};
    QTest::newRow("one column of centres") << QRect(3, 2, 41, 37) << Points{{20, 5}, {20, 33}};
    QTest::newRow("a single pixel") << QRect(7, 9, 1, 1) << Points{{0, 0}, {20, 20}};
    QTest::newRow("one row") << QRect(0, 4, 70, 1) << Points{{10, 0}, {50, 9}};
    // Nine rows: the first and the last measured, the farthest spot between them.
    QTest::newRow("the farthest between measured rows")
        << QRect(0, 0, 60, 9) << Points{{30, -20}, {30, 28}, {-40, 4}, {100, 4}};
}

void tst_FreeGround::mostRoomAgainstEverySpot() {
    QFETCH(QRect, inner);
    QFETCH(Points, centres);
    QPoint spot(-1, -1);
    qint64 most = -1;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (const qint64 squared = squaredDistanceToNearest(QPoint(x, y), centres);
                squared > most) {
                most = squared;
                spot = QPoint(x, y);
            }
    const std::optional<MostRoom> room = mostRoom(inner, centres, 0.0);
    QVERIFY(room);
    QCOMPARE(room->spot, spot);
    QCOMPARE(qint64(room->squared), most);
}

QTEST_MAIN(tst_FreeGround)
#include "tst_FreeGround.moc"
