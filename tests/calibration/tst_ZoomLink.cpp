// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleSteps.h"
#include "calibration/ZoomLink.h"
#include "platform/ErrorReport.h"
#include "support/ErrorRecorder.h"
#include "support/MapFixture.h"
#include "support/Owners.h"

#include <QPainter>
#include <QtTest>

namespace {

constexpr QRgb Grey = 0xff7f7f7f;
constexpr QRgb Red = 0xffff0000;
// A hit at scan position (300, 100): the marker goes to client (33 + 300 - 11, 100 - 11),
// the probe column is 307 and the first probe row 117.
constexpr int HitX = 300, HitY = 100, Column = 307, FirstRow = 117;

} // namespace

// The zoom link on the calibration owner: the marker's place, the levels read from the slider
// marks of the grab, what is drawn on the view, and the pointer scan that makes the link.
class tst_ZoomLink : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void markerAndProbePlace();
    void levels_data();
    void levels();
    void almostGreyIsNoMark();
    void secondReadingSeesTheSameMarks();
    void pointerScanLinksWhileUnknown();
    void badThresholdEndsTheLink();

private:
    QImage whiteCapture() const;
    std::unique_ptr<Owners> o;
    QStringList warnings;
    QStringList titles;
    QList<int> levels_; // every level the reading applied
};

void tst_ZoomLink::init() {
    o = std::make_unique<Owners>();
    o->image.setGrab(whiteCapture());
    warnings.clear();
    titles.clear();
    levels_.clear();
    connect(&o->calibration, &MapCalibration::warning, this,
            [this](const QString& text) { warnings << text; });
    connect(&o->calibration, &MapCalibration::titleChanged, this,
            [this](const QString& title) { titles << title; });
    connect(&o->calibration, &MapCalibration::zoomLevelRead, this,
            [this](int level) { levels_ << level; });
}

void tst_ZoomLink::cleanup() {
    o.reset();
}

QImage tst_ZoomLink::whiteCapture() const {
    QImage image(819, 545, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void tst_ZoomLink::markerAndProbePlace() {
    QList<QRect> shown;
    connect(&o->calibration, &MapCalibration::markerChanged, this,
            [&](bool visible, const QRect& marker) {
                if (visible)
                    shown << marker;
            });
    o->calibration.setMapUnknown(true);
    o->calibration.linkZoom(HitX, HitY);
    QCOMPARE(shown, QList<QRect>{QRect(33 + HitX - 11, HitY - 11, 36, 36)});
    QCOMPARE(o->calibration.state(), MapState::Linked);
    const ZoomProbe probe = zoomProbe(o->calibration.marker(), Owners::ViewLeft);
    QCOMPARE(probe.column, HitX + 7);
    QCOMPARE(probe.firstRow, HitY + 17);
    QVERIFY(titles.isEmpty()); // no slider mark: the title stays
}

void tst_ZoomLink::levels_data() {
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QStringList>("warnings");
    const auto row = [](const char* name, int ratio, const QList<int>& offsets,
                        const QList<int>& levels, const QStringList& warnings = {}) {
        QTest::newRow(name) << ratio << offsets << levels << warnings;
    };
    row("offset 0", 1, {0}, {1});
    row("offset 7", 1, {7}, {1});
    row("offset 8", 1, {8}, {2});
    row("offset 55", 1, {55}, {7});
    row("offset 56", 1, {56}, {}, {"Zoomlevel 8 wordt niet ondersteund"});
    row("offset 100", 1, {100}, {}, {"Zoomlevel 13 wordt niet ondersteund"});
    row("offsets 10 and 30", 1, {10, 30}, {2, 4});
    row("offsets 20 and 60", 1, {20, 60}, {3}, {"Zoomlevel 8 wordt niet ondersteund"});
    row("offset 101 is beyond the probe", 1, {101}, {});
    row("offset 40: the start's level 6", 1, {40}, {6});
    // The slider drawn at twice the size: 16 rows a level, marks 2 rows tall, the probe
    // starting 20 rows below the sign's centre and 202 rows long.
    row("ratio 2: offsets 14 and 15", 2, {14, 15}, {1, 1});
    row("ratio 2: offsets 48 and 49", 2, {48, 49}, {4, 4});
    row("ratio 2: offsets 110 and 111", 2, {110, 111}, {7, 7});
    row("ratio 2: offset 112", 2, {112}, {}, {"Zoomlevel 8 wordt niet ondersteund"});
    row("ratio 2: offset 201", 2, {201}, {}, {"Zoomlevel 13 wordt niet ondersteund"});
    row("ratio 2: offset 202 is beyond the probe", 2, {202}, {});
}

// Slider marks on the grab give the levels; applied ones are marked red on the view, 2 N + 1
// pixels either side of the probe column, and the grab keeps its grey.
void tst_ZoomLink::levels() {
    QFETCH(int, ratio);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, levels);
    QFETCH(QStringList, warnings);
    if (ratio != 1) {
        o->dir.writeIni("[settings]\r\npixelratio=" + QByteArray::number(ratio) + "\r\n");
        o->pixelRatio.update();
    }
    const int firstRow = HitY + 7 + 10 * ratio;
    QImage grab = o->image.grab();
    for (int offset : offsets)
        grab.setPixel(Column, firstRow + offset, Grey);
    o->image.setGrab(grab);

    o->calibration.linkZoom(HitX, HitY);

    QCOMPARE(levels_, levels);
    QCOMPARE(this->warnings, warnings);
    if (!levels.isEmpty()) {
        QCOMPARE(o->scale.scaleMeters(), scaleStepAt(levels.last())->meters);
        QCOMPARE(titles.last(), QStringLiteral("Ringwacht (kaart)")); // white: a map
    }
    const QImage& view = o->image.view();
    for (int offset : offsets) {
        if (offset >= ZoomProbeRows * ratio)
            continue;
        const bool applied = zoomLevelAt(offset, ratio) <= MaxSupportedZoomLevel;
        const int r = firstRow + offset;
        QCOMPARE(view.pixel(Column, r), applied ? Red : Grey);
        QCOMPARE(view.pixel(Column - 2 * ratio, r), applied ? Red : 0xffffffff);
        QCOMPARE(view.pixel(Column + 2 * ratio, r), applied ? Red : 0xffffffff);
        QCOMPARE(view.pixel(Column + 2 * ratio + 1, r), 0xffffffff);
        QCOMPARE(o->image.grab().pixel(Column, r), Grey);
    }
}

void tst_ZoomLink::almostGreyIsNoMark() {
    QImage grab = o->image.grab();
    grab.setPixel(Column, FirstRow + 20, qRgb(127, 127, 128));
    o->image.setGrab(grab);
    o->calibration.linkZoom(HitX, HitY);
    QVERIFY(levels_.isEmpty());
    QVERIFY(titles.isEmpty());
}

// The marks go on the view: a second reading of the same grab finds every mark again.
void tst_ZoomLink::secondReadingSeesTheSameMarks() {
    QImage grab = o->image.grab();
    grab.setPixel(Column, FirstRow + 10, Grey);
    grab.setPixel(Column, FirstRow + 70, Grey);
    o->image.setGrab(grab);
    o->calibration.linkZoom(HitX, HitY);
    QCOMPARE(warnings.size(), 1);
    levels_.clear();
    o->calibration.readZoomLevel();
    QCOMPARE(levels_, QList<int>{2});
    QCOMPARE(warnings.size(), 2);
}

// While the map state is unknown the pointer scan looks for the zoom template only.
void tst_ZoomLink::pointerScanLinksWhileUnknown() {
    const MapFixture map = makeMap(819, 545, 10, 31, 40);
    QImage capture = map.picture;
    QPainter(&capture).drawImage(400, 200, cacheIcon(2));
    capture.setPixel(407, 217 + 16, Grey); // level 3
    o->image.setGrab(capture);
    o->slotStore.setTemplate(Slot::Zoom, Bitmap(cacheIcon(2)));
    for (int kind = 0; kind < 3; ++kind) {
        o->slotStore.setTemplate(IconSlots[size_t(kind)], Bitmap(cacheIcon(kind)));
        o->slotStore.setFlag(IconSlots[size_t(kind)], true);
    }
    o->scanRun.setMouseScanRadius(10);
    o->calibration.setMapUnknown(true);

    o->scanRun.pointerMoved(405, 210);
    QTRY_VERIFY(!o->calibration.mapUnknown());
    QCOMPARE(o->calibration.marker().topLeft(), QPoint(33 + 400 - 11, 200 - 11));
    QCOMPARE(levels_, QList<int>{3});
    QCOMPARE(o->scale.scaleMeters(), 20);
    // No circle around the icon: the icon slots were not searched in that scan.
    QCOMPARE(o->image.view().pixel(407 - 435, 207), capture.pixel(407 - 435, 207));
    QVERIFY(o->image.view().pixel(400, 207) != Red);
}

void tst_ZoomLink::badThresholdEndsTheLink() {
    ErrorRecorder errors;
    o->dir.writeIni("[settings]\r\nmapThreshhold=veel\r\n");
    QImage grab = o->image.grab();
    grab.setPixel(Column, FirstRow + 10, Grey);
    o->image.setGrab(grab);
    o->calibration.setMapUnknown(true);
    runGuarded([this] { o->calibration.linkZoom(HitX, HitY); });
    QCOMPARE(errors.texts(), QStringList("'veel' is not a valid integer value."));
    QVERIFY(o->calibration.mapUnknown()); // the link was not made
    QVERIFY(levels_.isEmpty());
}

QTEST_MAIN(tst_ZoomLink)
#include "tst_ZoomLink.moc"
