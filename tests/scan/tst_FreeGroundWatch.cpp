// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FreeGroundWatch.h"
#include "scan/MapMotion.h"
#include "support/Owners.h"

#include <cmath>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(MapMotion)

namespace {

// The view of the owners, and the positions a whole scan of it goes over.
const QSize View(819, 545);
const QRect Positions(QPoint(0, 0), QPoint(818, 544));
// Where the circles' centres of such a scan lie: a whole icon fits the grab there.
const QRect Centres(QPoint(7, 7), QPoint(810, 536));

// Map markers around the view, at least 30 pixels apart, from a fixed seed: their anchors in
// the first picture's view pixels.
QList<QPointF> markers(int count, const QRect& over = QRect(-800, -600, 2400, 1800)) {
    quint32 state = 9;
    const auto random = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state) / 4294967296.0;
    };
    QList<QPointF> placed;
    while (placed.size() < count) {
        const QPointF at(over.left() + std::floor(random() * over.width()),
                         over.top() + std::floor(random() * over.height()));
        if (std::all_of(placed.begin(), placed.end(), [&](const QPointF& other) {
                return std::max(std::abs(other.x() - at.x()), std::abs(other.y() - at.y())) >= 30;
            }))
            placed.append(at);
    }
    return placed;
}

MapMotion zoomAbout(double scale, const QPointF& fixed, const QPointF& pan = QPointF()) {
    MapMotion motion;
    motion.scale = scale;
    motion.shift = fixed * (1 - scale) + pan;
    return motion;
}

} // namespace

// The own points over pictures of a map that moves: kept as today on a new grab while the
// view does not follow the map; carried through a pan and a zoom while it does; hidden, with
// the note, where the icons cannot tell how the map moved, and back where they can again.
class tst_FreeGroundWatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ownPointsOnANewPicture_data();
    void ownPointsOnANewPicture();
    void hiddenPointsComeBack();
    void pointsFarOffAreDropped();

private:
    // A new picture of the map `motion` moved, its icons of `anchors` circled by a whole scan.
    void picture(const QList<QPointF>& anchors, const MapMotion& motion = MapMotion());

    std::unique_ptr<Owners> o;
    std::unique_ptr<FreeGroundWatch> watch;
};

void tst_FreeGroundWatch::init() {
    o = std::make_unique<Owners>();
    watch = std::make_unique<FreeGroundWatch>(o->image, o->marker, o->scale, o->settings);
}

void tst_FreeGroundWatch::cleanup() {
    watch.reset();
    o.reset();
}

void tst_FreeGroundWatch::picture(const QList<QPointF>& anchors, const MapMotion& motion) {
    QImage blank(View, QImage::Format_RGB32);
    blank.fill(qRgb(240, 236, 226));
    o->image.setGrab(blank);
    for (const QPointF& anchor : anchors) {
        const QPoint centre = motion.carried(anchor).toPoint();
        if (Centres.contains(centre))
            o->marker.markCache(centre.x() - 7, centre.y() - 7);
    }
    watch->scanEnded();
    watch->regionScanned(Positions);
}

void tst_FreeGroundWatch::ownPointsOnANewPicture_data() {
    QTest::addColumn<bool>("following");
    QTest::addColumn<QList<QPointF>>("anchors");
    QTest::addColumn<MapMotion>("motion");
    QTest::addColumn<bool>("carried");

    const QList<QPointF> map = markers(500);
    QTest::newRow("not following: taken away")
        << false << map << zoomAbout(1, {}, {40, 25}) << false;
    QTest::newRow("a pan") << true << map << zoomAbout(1, {}, {-130, 64}) << true;
    QTest::newRow("a zoom in by 2 about a point")
        << true << map << zoomAbout(2, {420, 260}) << true;
    QTest::newRow("a zoom out by 2 and a pan")
        << true << map << zoomAbout(0.5, {300, 300}, {25, -10}) << true;
    QTest::newRow("standing still") << true << map << MapMotion() << true;
    // Two icons in the first picture: nothing tells a pan from a zoom.
    QTest::newRow("too few icons")
        << true << QList<QPointF>{{200, 200}, {600, 350}} << zoomAbout(1, {}, {30, 0}) << false;
}

void tst_FreeGroundWatch::ownPointsOnANewPicture() {
    QFETCH(bool, following);
    QFETCH(QList<QPointF>, anchors);
    QFETCH(MapMotion, motion);
    QFETCH(bool, carried);

    QSignalSpy shown(watch.get(), &FreeGroundWatch::ownPointsChanged);
    QSignalSpy notes(watch.get(), &FreeGroundWatch::ownPointsNote);
    watch->setFollowing(following);
    picture(anchors);
    // Spots the map shows no icon at, such as a hidden stage.
    const QList<QPoint> placed{{300, 220}, {520, 400}, {150, 90}};
    for (const QPoint& at : placed)
        watch->addOwnPoint(at);
    QCOMPARE(watch->ownPoints(), placed);
    shown.clear();

    picture(anchors, motion);
    if (!carried) {
        QVERIFY(watch->ownPoints().isEmpty());
        QVERIFY(!shown.isEmpty());
        QVERIFY(shown.last().at(0).value<QList<QPoint>>().isEmpty());
        // Hidden while following, with the note; taken away as today while not.
        QCOMPARE(notes.size(), following ? 1 : 0);
        if (following)
            QCOMPARE(notes.last().at(0).toString(), FreeGroundWatch::unfollowedText());
        // They count for nothing: the readout at one tells no own point.
        QVERIFY(!watch->ownPointNear(motion.carried(QPointF(placed[0])).toPoint()));
        return;
    }
    QVERIFY(notes.isEmpty());
    const QList<QPoint> now = watch->ownPoints();
    QCOMPARE(now.size(), placed.size());
    QCOMPARE(shown.last().at(0).value<QList<QPoint>>(), now);
    for (int i = 0; i < placed.size(); ++i) {
        const QPointF truth = motion.carried(QPointF(placed[i]));
        const QPointF off = QPointF(now[i]) - truth;
        if (std::hypot(off.x(), off.y()) > 1.5)
            QFAIL(qPrintable(QStringLiteral("(%1, %2) went to (%3, %4), not (%5, %6)")
                                 .arg(placed[i].x())
                                 .arg(placed[i].y())
                                 .arg(now[i].x())
                                 .arg(now[i].y())
                                 .arg(truth.x())
                                 .arg(truth.y())));
    }
    // They count as centres on the new picture, and are taken away there.
    QCOMPARE(watch->ownPointNear(now[0]), std::optional<QPoint>(now[0]));
    watch->removeOwnPoint(now[0]);
    QCOMPARE(watch->ownPoints().size(), placed.size() - 1);
}

// A picture whose icons cannot tell the motion hides the points; the next one that can, from
// the picture they were last on, brings them back; turned off, they are dropped.
void tst_FreeGroundWatch::hiddenPointsComeBack() {
    QSignalSpy notes(watch.get(), &FreeGroundWatch::ownPointsNote);
    const QList<QPointF> map = markers(500);
    watch->setFollowing(true);
    picture(map);
    watch->addOwnPoint(QPoint(400, 300));
    // The map panned far to where no icon lies.
    picture(map, zoomAbout(1, {}, {5000, 0}));
    QVERIFY(watch->ownPoints().isEmpty());
    QCOMPARE(notes.size(), 1);
    QVERIFY(!watch->ownPointNear(QPoint(400, 300)));
    // Back near where it was.
    picture(map, zoomAbout(1, {}, {12, -7}));
    QCOMPARE(watch->ownPoints(), QList<QPoint>{QPoint(412, 293)});
    QCOMPARE(notes.size(), 2);
    QCOMPARE(notes.last().at(0).toString(), QString());
    // Lost again, and following turned off: gone for good.
    picture(map, zoomAbout(1, {}, {5000, 0}));
    watch->setFollowing(false);
    QCOMPARE(notes.last().at(0).toString(), QString());
    watch->setFollowing(true);
    picture(map, zoomAbout(1, {}, {12, -7}));
    QVERIFY(watch->ownPoints().isEmpty());
}

// A point carried beyond the view grown by its own size is dropped; nearer it is kept, off
// the view, and counts.
void tst_FreeGroundWatch::pointsFarOffAreDropped() {
    const QList<QPointF> map = markers(1500);
    watch->setFollowing(true);
    picture(map);
    watch->addOwnPoint(QPoint(100, 100));
    watch->addOwnPoint(QPoint(700, 450));
    // A zoom in by 4 about the second: the first goes 1700 pixels left and 950 up.
    picture(map, zoomAbout(4, {700, 450}));
    QCOMPARE(watch->ownPoints(), QList<QPoint>{QPoint(700, 450)});
    // A pan of 300 pixels takes it off the view, not out of mind.
    picture(map, zoomAbout(4, {700, 450}, {300, 0}));
    const QList<QPoint> off = watch->ownPoints();
    QCOMPARE(off.size(), 1);
    QVERIFY(std::abs(off[0].x() - 1000) <= 1 && std::abs(off[0].y() - 450) <= 1);
}

QTEST_MAIN(tst_FreeGroundWatch)
#include "tst_FreeGroundWatch.moc"
