// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/MapMotion.h"

#include <cmath>
#include <QtTest>

Q_DECLARE_METATYPE(MapMotion)

namespace {

// The view both pictures show, and the area whose centres a whole scan finds.
const QRect View(0, 0, 1000, 700);
const QRect Area(7, 7, 985, 685);

// Map markers on whole pixels around the first picture's view, at least 22 apart, about one
// per 45 x 45 pixels, from a fixed seed: their anchors in the first picture's view pixels.
QList<QPoint> markerLayout(quint32 seed,
                           const QRect& over = View.adjusted(-1500, -1000, 1500, 1000),
                           int perIcon = 2000) {
    quint32 state = seed;
    const auto random = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state) / 4294967296.0;
    };
    QList<QPoint> placed;
    const int wanted = over.width() * over.height() / perIcon;
    for (int attempt = 0; attempt < wanted * 30 && placed.size() < wanted; ++attempt) {
        const QPoint at(over.left() + int(random() * over.width()),
                        over.top() + int(random() * over.height()));
        if (std::all_of(placed.begin(), placed.end(), [&](const QPoint& other) {
                return std::max(std::abs(other.x() - at.x()), std::abs(other.y() - at.y())) >= 22;
            }))
            placed.append(at);
    }
    return placed;
}

// What a scan finds of `anchors` carried by `motion` (the map draws them on whole pixels):
// the centres within Area, each `offset` off its anchor, as a marker of the same size on the
// screen at any zoom has.
QList<QPoint> found(const QList<QPoint>& anchors, const MapMotion& motion,
                    const QPoint& offset = QPoint()) {
    QList<QPoint> centres;
    for (const QPoint& anchor : anchors) {
        const QPoint centre = motion.carried(QPointF(anchor)).toPoint() + offset;
        if (Area.contains(centre))
            centres.append(centre);
    }
    return centres;
}

MapMotion zoomAbout(double scale, const QPointF& fixed, const QPointF& pan = QPointF()) {
    MapMotion motion;
    motion.scale = scale;
    motion.shift = fixed * (1 - scale) + pan;
    return motion;
}

MapMotion shiftBy(double dx, double dy) {
    return zoomAbout(1, QPointF(), QPointF(dx, dy));
}

// Every `every`-th centre left out (a scan that missed them, or icons gone at this zoom).
QList<QPoint> without(const QList<QPoint>& centres, int every, int from = 0) {
    QList<QPoint> kept;
    for (int i = 0; i < centres.size(); ++i)
        if ((i + from) % every != 0)
            kept.append(centres[i]);
    return kept;
}

// `count` stray centres spread over Area, no two alike.
QList<QPoint> strays(int count, quint32 seed) {
    QList<QPoint> some = markerLayout(seed, Area, Area.width() * Area.height() / count);
    return some.mid(0, count);
}

} // namespace

// The map's motion between two pictures from the centres found in both: pans, zooms about a
// point, icons leaving and entering, strays and misses; and where it must not be told.
class tst_MapMotion : public QObject {
    Q_OBJECT
private slots:
    void estimate_data();
    void estimate();
};

void tst_MapMotion::estimate_data() {
    QTest::addColumn<QList<QPoint>>("before");
    QTest::addColumn<QList<QPoint>>("after");
    QTest::addColumn<bool>("followable");
    QTest::addColumn<MapMotion>("motion"); // the map's true motion
    QTest::addColumn<double>("within");    // pixels the estimate may carry a spot off it

    const QList<QPoint> map = markerLayout(5);
    const QList<QPoint> before = found(map, MapMotion());
    QVERIFY(before.size() > 200);
    const auto row = [&](const char* name, const MapMotion& motion, const QList<QPoint>& after,
                         double within = 0.75) {
        QTest::newRow(name) << before << after << true << motion << within;
    };
    row("standing still", MapMotion(), before, 0.01);
    row("a pan", shiftBy(37, -21), found(map, shiftBy(37, -21)), 0.01);
    row("a pan of most of the view", shiftBy(-640, 410), found(map, shiftBy(-640, 410)), 0.01);
    row("a zoom in by 2 about a point", zoomAbout(2, {400, 300}),
        found(map, zoomAbout(2, {400, 300})));
    row("a zoom out by 2 about a point", zoomAbout(0.5, {620, 150}),
        found(map, zoomAbout(0.5, {620, 150})));
    row("a zoom by 1.25 and a pan", zoomAbout(1.25, {300, 500}, {-44, 18}),
        found(map, zoomAbout(1.25, {300, 500}, {-44, 18})));
    row("a zoom in by 4", zoomAbout(4, {500, 350}), found(map, zoomAbout(4, {500, 350})), 1.5);
    // Found centres sit a pixel up and left of the anchor in both pictures: the spot is
    // carried (2 - 1) x 1 pixel off each way.
    const QPoint offset(-1, -1);
    QTest::newRow("a zoom by 2, markers at the same size on the screen")
        << found(map, MapMotion(), offset) << found(map, zoomAbout(2, {450, 320}), offset) << true
        << zoomAbout(2, {450, 320}) << 2.0;
    // Icons leave and enter the view; a scan misses a tenth of them in each picture and finds
    // strays.
    QList<QPoint> strayed = without(found(map, shiftBy(-120, 75)), 10, 3);
    strayed += strays(25, 11);
    QTest::newRow("misses and strays on a pan")
        << without(before, 10) + strays(15, 17) << strayed << true << shiftBy(-120, 75) << 0.01;
    QList<QPoint> zoomedStrayed = without(found(map, zoomAbout(2, {700, 200})), 7, 2);
    zoomedStrayed += strays(12, 23);
    QTest::newRow("misses and strays on a zoom")
        << before + strays(10, 29) << zoomedStrayed << true << zoomAbout(2, {700, 200}) << 0.75;
    // At a lower zoom the map shows only some of its icons.
    QTest::newRow("a zoom out that hides a third of the icons")
        << before << without(found(map, zoomAbout(0.5, {500, 350})), 3) << true
        << zoomAbout(0.5, {500, 350}) << 0.75;

    const auto refused = [&](const char* name, const QList<QPoint>& first,
                             const QList<QPoint>& second) {
        QTest::newRow(name) << first << second << false << MapMotion() << 0.0;
    };
    refused("no icons", {}, {});
    refused("one icon each", {{100, 100}}, {{160, 130}});
    refused("two icons each", {{100, 100}, {300, 150}}, {{160, 130}, {360, 180}});
    refused("two icons in common among strays", before,
            QList<QPoint>{before[0] + QPoint(30, 20), before[1] + QPoint(30, 20)} + strays(30, 41));
    refused("no icon in common", before, found(map, shiftBy(1400, 0)));
    refused("another map", before, found(markerLayout(99), MapMotion()));
    refused("strays only", strays(40, 31), strays(40, 37));
    // Icons on a regular grid fit a pan by one step of it as well as the pan itself.
    QList<QPoint> grid;
    for (int y = 50; y < 700; y += 60)
        for (int x = 50; x < 1000; x += 60)
            grid.append(QPoint(x, y));
    refused("a regular grid of icons", grid, found(grid, shiftBy(10, 0)));
}

void tst_MapMotion::estimate() {
    QFETCH(QList<QPoint>, before);
    QFETCH(QList<QPoint>, after);
    QFETCH(bool, followable);
    QFETCH(MapMotion, motion);
    QFETCH(double, within);

    const std::optional<MapMotion> estimated = estimateMapMotion(before, Area, after, Area);
    QCOMPARE(estimated.has_value(), followable);
    if (!followable)
        return;
    QVERIFY(estimated->agreeing >= MinAgreeingIcons);
    // Spots all over the first picture and around it, where the map took them into the
    // view.
    int carried = 0;
    for (int y = -350; y < 1050; y += 25)
        for (int x = -500; x < 1500; x += 25) {
            const QPointF spot(x, y);
            const QPointF truth = motion.carried(spot);
            if (!QRectF(View).contains(truth))
                continue;
            ++carried;
            const QPointF at = estimated->carried(spot);
            if (std::hypot(at.x() - truth.x(), at.y() - truth.y()) > within)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) carried to (%3, %4), not (%5, %6)")
                                     .arg(x)
                                     .arg(y)
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(truth.x())
                                     .arg(truth.y())));
        }
    QVERIFY(carried > 0);
}

QTEST_APPLESS_MAIN(tst_MapMotion)
#include "tst_MapMotion.moc"
