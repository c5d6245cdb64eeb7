// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorReport.h"
#include "scan/MatchTuning.h"
#include "settings/SettingValues.h"
#include "support/ErrorRecorder.h"
#include "support/MapFixture.h"
#include "support/Owners.h"

#include <cmath>
#include <QPainter>
#include <QtTest>

namespace {
constexpr double Pi = 3.14159265358979323846;
}

namespace {

constexpr QRgb Red = 0xffff0000;

} // namespace

// The scan run and its circles on their owners: the pointer scan, the region scans of the
// grid and the full view with their scan line, the stop, a new scale and the circles' settings.
class tst_ScanModes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modesTell();
    void circlesFollowANewScale();
    void pointerScanCirclesTheIconUnderThePointer();
    void fullViewScanCirclesEveryIconOfSearchedSlots();
    void furtherKindsWithTheirRadius();
    void gridScanStaysInTheRectangle();
    void stopEndsTheScan();
    void framePacingChangesNoResult();
    void pixelRatioTwoDoublesTheCircle();
    void fillSettings();
    void failingCircleStillCleansUp();
    void scanningIsTold_data();
    void scanningIsTold();
    void toleranceSetting_data();
    void toleranceSetting();
    void hugePointerSquare_data();
    void hugePointerSquare();

private:
    // A map grabbed and the three icon templates taught, all searched unless told.
    void teach(const MapFixture& map, std::initializer_list<bool> searched = {true, true, true});
    bool circledAt(const QPoint& iconTopLeft, int radius = 54) const;

    std::unique_ptr<Owners> o;
    QList<int> lineColumns;       // where the scan line went
    QList<QPair<int, int>> lines; // rows shown: top and height
    int lineHidden = 0;
    QList<bool> stoppable;
};

void tst_ScanModes::init() {
    o = std::make_unique<Owners>();
    lineColumns.clear();
    lines.clear();
    lineHidden = 0;
    stoppable.clear();
    connect(&o->scanRun, &ScanRun::scanLineMoved, this, [this](int x) { lineColumns << x; });
    connect(&o->scanRun, &ScanRun::scanLineShown, this,
            [this](int top, int height) { lines << qMakePair(top, height); });
    connect(&o->scanRun, &ScanRun::scanLineHidden, this, [this] { ++lineHidden; });
    connect(&o->scanRun, &ScanRun::stoppable, this, [this](bool can) { stoppable << can; });
}

void tst_ScanModes::cleanup() {
    o.reset();
}

void tst_ScanModes::teach(const MapFixture& map, std::initializer_list<bool> searched) {
    o->image.setGrab(map.picture);
    auto on = searched.begin();
    for (size_t kind = 0; kind < 3; ++kind) {
        o->slotStore.setTemplate(IconSlots[kind], Bitmap(cacheIcon(int(kind))));
        o->slotStore.setFlag(IconSlots[kind], *on++);
    }
}

// A red ring pixel at the left of the circle around the icon's centre pixel.
bool tst_ScanModes::circledAt(const QPoint& iconTopLeft, int radius) const {
    const QPoint left = iconTopLeft + QPoint(7 - radius, 7);
    const QImage& view = o->image.view();
    return view.valid(left) && view.pixel(left) == Red;
}

void tst_ScanModes::modesTell() {
    QList<ScanMode> told;
    connect(&o->scanRun, &ScanRun::modeChanged, this, [&](ScanMode mode) { told << mode; });
    QCOMPARE(o->scanRun.mode(), ScanMode::Pointer);
    o->scanRun.setMode(ScanMode::Grid);
    o->scanRun.setMode(ScanMode::Full);
    QCOMPARE(o->scanRun.mode(), ScanMode::Full);
    QCOMPARE(told, QList<ScanMode>({ScanMode::Grid, ScanMode::Full}));
}

// A scale read after a scan draws its circles again at the new radius, on the view as it was
// before them: no ring of the old radius is left.
void tst_ScanModes::circlesFollowANewScale() {
    const MapFixture map = makeMap(819, 545, 40, 11, 60);
    teach(map, {true, false, true});
    o->scale.chooseStep(7); // 27 px
    o->scanRun.setMode(ScanMode::Full);
    o->scanRun.startRegionScan();
    QList<QPoint> circled;
    for (const PlacedIcon& icon : map.icons)
        if (icon.kind != 1 && icon.topLeft.x() + 7 - 40 >= 0 && circledAt(icon.topLeft, 27))
            circled << icon.topLeft;
    QVERIFY(circled.size() >= 10);
    o->scale.setScaleBarScale(100, 25, "100 m = 25 px"); // 161 / 4 = 40 px
    for (const QPoint& icon : std::as_const(circled)) {
        QVERIFY(circledAt(icon, 40));
        QVERIFY(!circledAt(icon, 27));
    }
    // A new grab starts afresh: a later scale draws nothing on it.
    o->image.setGrab(map.picture);
    o->scale.scaleBarMissing();
    QCOMPARE(o->image.view().pixel(circled[0] + QPoint(7 - 27, 7)),
             map.picture.pixel(circled[0] + QPoint(7 - 27, 7)));
}

void tst_ScanModes::pointerScanCirclesTheIconUnderThePointer() {
    const MapFixture map = makeMap(819, 545, 20, 5);
    teach(map);
    const PlacedIcon target = map.icons.at(3);
    const QPoint centre = target.topLeft + QPoint(7, 7);

    o->scanRun.pointerMoved(centre.x() + 4, centre.y() - 3);
    QCOMPARE(o->scanRun.lastPointer(), centre + QPoint(4, -3));
    QVERIFY(o->scanRun.pointerPauseTimer().isActive());
    QTRY_VERIFY(circledAt(target.topLeft));
    QVERIFY(!o->scanRun.pointerPauseTimer().isActive());
    QVERIFY(!circledAt(map.icons.at(4).topLeft));
    QVERIFY(lines.isEmpty()); // no scan line for the pointer scan
}

void tst_ScanModes::fullViewScanCirclesEveryIconOfSearchedSlots() {
    // Icons far enough apart that no circle crosses another icon.
    const MapFixture map = makeMap(819, 545, 40, 11, 60);
    teach(map, {true, false, true});
    o->scale.chooseStep(7);
    o->scanRun.setMode(ScanMode::Full);
    o->scanRun.startRegionScan();

    int circled = 0;
    for (const PlacedIcon& icon : map.icons) {
        if (icon.topLeft.x() + 7 - 27 < 0)
            continue;
        QCOMPARE(circledAt(icon.topLeft, 27), icon.kind != 1);
        circled += icon.kind != 1;
    }
    QVERIFY(circled >= 10);
    QCOMPARE(lines, (QList<QPair<int, int>>{{0, 545}}));
    QCOMPARE(lineColumns.last(), 818);
    QCOMPARE(lineHidden, 1);
    QCOMPARE(stoppable, QList<bool>({true, false}));
}

// A kind beyond the three slots is searched as they are; given twice the rule's distance it
// gets a dashed circle of twice the radius, and no rule's circle nor a centre of the free
// ground.
void tst_ScanModes::furtherKindsWithTheirRadius() {
    const MapFixture map = makeMap(819, 545, 40, 11, 60);
    teach(map, {true, true, false});
    o->slotStore.setTemplate(Slot::kind(4), Bitmap(cacheIcon(2)));
    o->slotStore.setRadius(Slot::kind(4), 322);
    o->scale.chooseStep(7);
    o->scanRun.setMode(ScanMode::Full);
    o->scanRun.startRegionScan();

    const QImage& view = o->image.view();
    int dashed = 0;
    for (const PlacedIcon& icon : map.icons) {
        const QPoint centre = icon.topLeft + QPoint(7, 7);
        if (centre.x() < 54 || centre.y() < 54 || centre.x() + 54 > 819 || centre.y() + 54 > 545)
            continue;
        QCOMPARE(circledAt(icon.topLeft, 27), icon.kind != 2);
        QCOMPARE(o->marker.centres().contains(centre), icon.kind != 2);
        if (icon.kind != 2)
            continue;
        int red = 0;
        for (int k = 0; k < 72; ++k) {
            const double a = 2 * Pi * k / 72;
            red += view.pixel(centre + QPoint(int(std::lround(53 * std::cos(a) - 0.5)),
                                              int(std::lround(53 * std::sin(a) - 0.5)))) == Red;
        }
        QVERIFY2(red >= 20 && red < 68, qPrintable(QString::number(red)));
        ++dashed;
    }
    QVERIFY(dashed >= 2);
}

void tst_ScanModes::gridScanStaysInTheRectangle() {
    const MapFixture map = makeMap(819, 545, 40, 13, 60);
    teach(map);
    o->scale.chooseStep(7);
    o->scanRun.setMode(ScanMode::Grid);
    o->scanRun.startRegionScan();

    // Positions: capture columns 119 to 471, rows 38 to 336.
    const QRect positions(152 - 33, 38, 353, 299);
    int inside = 0;
    for (const PlacedIcon& icon : map.icons) {
        if (icon.topLeft.x() + 7 - 27 < 0)
            continue;
        QCOMPARE(circledAt(icon.topLeft, 27), positions.contains(icon.topLeft));
        inside += positions.contains(icon.topLeft);
    }
    QVERIFY(inside >= 3);
    QCOMPARE(lines, (QList<QPair<int, int>>{{38, 299}}));
    QCOMPARE(lineColumns.last(), 471);
}

void tst_ScanModes::stopEndsTheScan() {
    o->dir.writeIni("[settings]\r\nfill=0\r\n");
    const MapFixture map = makeMap(819, 545, 40, 17);
    teach(map);
    o->scanRun.setMode(ScanMode::Full);
    o->scanRun.setPumpInterval(0); // events after every column
    int columnsSeen = -1;
    // A stop arrives in the pump after some column.
    QTimer::singleShot(0, this, [&] {
        columnsSeen = lineColumns.isEmpty() ? -1 : lineColumns.last();
        o->scanRun.stop();
    });
    o->scanRun.startRegionScan();

    QCOMPARE(o->scanRun.lastPumps(), 1);
    QCOMPARE(columnsSeen, 0);
    QCOMPARE(lineColumns.last(), 0); // ended after the first column
    QVERIFY(o->scanRun.stopRequested());
    QCOMPARE(stoppable.last(), false);
    for (const PlacedIcon& icon : map.icons)
        QVERIFY(!circledAt(icon.topLeft));
}

// Handling events once per display frame instead of after every column changes nothing the
// scan finds or draws; it only pumps less.
void tst_ScanModes::framePacingChangesNoResult() {
    const MapFixture map = makeMap(819, 545, 40, 29);
    teach(map);
    o->scanRun.setMode(ScanMode::Full);
    QImage views[2];
    int pumps[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        o->scanRun.setPumpInterval(i == 0 ? 0 : -1);
        o->image.setGrab(map.picture);
        o->scanRun.startRegionScan();
        views[i] = o->image.view().copy();
        pumps[i] = o->scanRun.lastPumps();
        QCOMPARE(lineColumns.last(), 818);
    }
    QCOMPARE(pumps[0], 819);
    QVERIFY2(pumps[1] < 819 / 4, qPrintable(QString::number(pumps[1])));
    QVERIFY(views[0] != map.picture);
    QCOMPARE(views[1], views[0]);
}

// At pixelratio 2 the browser draws the map twice as large: 161 m at the 200 m scale is
// 108 screen pixels, and the label says so.
void tst_ScanModes::pixelRatioTwoDoublesTheCircle() {
    o->dir.writeIni("[settings]\r\npixelratio=2\r\nfill=0\r\n");
    teach(makeMap(819, 545, 0, 3));
    QStringList captions;
    connect(&o->scale, &MapScale::scaleShown, this,
            [&](int, const QString& caption) { captions << caption; });
    o->pixelRatio.update();
    QCOMPARE(captions, QStringList(QStringLiteral("200m \u00D72")));
    o->marker.markCache(300, 200);
    const QImage& view = o->image.view();
    QCOMPARE(view.pixel(307 - 108, 207), Red);
    QCOMPARE(view.pixel(307 + 107, 207), Red);
    QVERIFY(view.pixel(307 - 109, 207) != Red);
    QVERIFY(view.pixel(307 - 54, 207) != Red);
}

void tst_ScanModes::fillSettings() {
    const MapFixture map = makeMap(400, 300, 6, 21);
    teach(map);
    QList<QRect> drawn;
    connect(&o->image, &CaptureImage::viewChanged, this, [&](const QRect& area) { drawn << area; });
    o->marker.markCache(100, 100);
    QVERIFY(o->dir.readIni().endsWith("fill=1\r\nfill_light=90\r\n"));
    const QImage& view = o->image.view();
    QCOMPARE(view.pixel(107, 107), map.picture.pixel(107, 107) & qRgb(255, 230, 230));
    QCOMPARE(drawn, QList<QRect>{QRect(107 - 54 - 1, 107 - 54 - 1, 110, 110)});

    o->dir.writeIni("[settings]\r\nfill=0\r\n");
    o->marker.markCache(200, 100);
    QVERIFY(!o->dir.readIni().contains("fill_light"));
    QCOMPARE(view.pixel(207, 107), map.picture.pixel(207, 107));
    QCOMPARE(view.pixel(207 - 54, 107), Red);
    QCOMPARE(o->image.grab(), map.picture); // circles never reach the grab
}

void tst_ScanModes::toleranceSetting_data() {
    QTest::addColumn<QByteArray>("ini");       // Setup.ini before the scan
    QTest::addColumn<QByteArray>("written");   // what the scan leaves in it
    QTest::addColumn<bool>("smoothedCircled"); // the icon drawn half a pixel off
    QTest::addColumn<QString>("error");
    QTest::newRow("missing: the default, written at the scan")
        << QByteArray("") << "tolerance=" + QByteArray::number(DefaultTolerance) << true
        << QString();
    QTest::newRow("0: exact") << QByteArray("tolerance=0\r\n") << QByteArray("tolerance=0") << false
                              << QString();
    QTest::newRow("no number: exact, and the conversion's error")
        << QByteArray("tolerance=abc\r\n") << QByteArray("tolerance=abc") << false
        << QStringLiteral("'abc' is not a valid integer value.");
    QTest::newRow("out of range: exact, and the setting named")
        << QByteArray("tolerance=150\r\n") << QByteArray("tolerance=150") << false
        << QStringLiteral("'150' is not a valid tolerance: a whole number from 0 to 100.");
}

// The setting tolerance, read at the scan: an icon drawn as the template is circled either
// way; one a browser drew half a pixel off (smoothed) only by the tolerant match. A value the
// setting refuses is reported once the scan, an exact one, is done.
void tst_ScanModes::toleranceSetting() {
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, written);
    QFETCH(bool, smoothedCircled);
    QFETCH(QString, error);
    o->dir.writeIni("[settings]\r\n" + ini);
    QImage grab(400, 200, QImage::Format_RGB32);
    grab.fill(QColor(0xe8, 0xe4, 0xd8));
    const QImage icon = cacheIcon(0);
    QPainter(&grab).drawImage(60, 60, icon);
    // Half a pixel to the right: each pixel the mean of its own and its left neighbour's.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= 16; ++x) {
            const QColor left = x > 0 ? icon.pixelColor(x - 1, y) : grab.pixelColor(250, 60);
            const QColor own = x < 16 ? icon.pixelColor(x, y) : grab.pixelColor(250, 60);
            grab.setPixelColor(250 + x, 60 + y,
                               QColor((left.red() + own.red()) / 2,
                                      (left.green() + own.green()) / 2,
                                      (left.blue() + own.blue()) / 2));
        }
    o->image.setGrab(grab);
    o->slotStore.setTemplate(Slot::Icon1, Bitmap(icon));
    o->slotStore.setFlag(Slot::Icon1, true);
    QVERIFY(!o->dir.readIni().contains("tolerance=2"));
    ErrorRecorder errors;
    o->scanRun.setMode(ScanMode::Full);
    runGuarded([this] { o->scanRun.startRegionScan(); });

    QVERIFY(o->dir.readIni().contains(written));
    QCOMPARE(errors.texts(), error.isEmpty() ? QStringList() : QStringList(error));
    QVERIFY(circledAt({60, 60}));
    QCOMPARE(circledAt({250, 60}) || circledAt({251, 60}), smoothedCircled);
    QCOMPARE(lineHidden, 1);
}

void tst_ScanModes::failingCircleStillCleansUp() {
    ErrorRecorder errors;
    o->dir.writeIni("[settings]\r\nfill_light=abc\r\n");
    teach(makeMap(819, 545, 10, 23));
    o->scanRun.setMode(ScanMode::Full);
    runGuarded([this] { o->scanRun.startRegionScan(); });
    QCOMPARE(errors.texts(), QStringList("'abc' is not a valid integer value."));
    QCOMPARE(lineHidden, 1);
    QCOMPARE(stoppable, QList<bool>({true, false}));
}

void tst_ScanModes::scanningIsTold_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("nested"); // a pointer scan runs in the region scan's first pump
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("region scan") << QByteArray() << false << QStringList();
    QTest::newRow("a pointer scan in its pump") << QByteArray() << true << QStringList();
    QTest::newRow("ended by an error") << QByteArray("[settings]\r\nfill_light=abc\r\n") << false
                                       << QStringList("'abc' is not a valid integer value.");
}

// Whether a scan runs is told when the outermost scan starts and when it ends, also when an
// error ends it; scanning() agrees by then. A scan run from another's pump tells nothing.
void tst_ScanModes::scanningIsTold() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, nested);
    QFETCH(QStringList, errors);
    ErrorRecorder recorded;
    if (!ini.isEmpty())
        o->dir.writeIni(ini);
    teach(makeMap(819, 545, 10, 23));
    o->scanRun.setMode(ScanMode::Full);
    o->scanRun.setPumpInterval(0);
    QList<bool> told;
    bool agreed = true;
    connect(&o->scanRun, &ScanRun::scanningChanged, this, [&](bool scanning) {
        told << scanning;
        agreed = agreed && o->scanRun.scanning() == scanning;
    });
    bool nestedRan = false;
    if (nested)
        connect(&o->scanRun, &ScanRun::scanLineMoved, this, [&] {
            if (std::exchange(nestedRan, true))
                return;
            o->scanRun.pointerMoved(400, 300);
            o->scanRun.pointerPaused();
        });
    runGuarded([this] { o->scanRun.startRegionScan(); });
    QCOMPARE(told, QList<bool>({true, false}));
    QVERIFY(agreed);
    QVERIFY(!o->scanRun.scanning());
    QCOMPARE(nestedRan, nested);
    QCOMPARE(recorded.texts(), errors);
}

void tst_ScanModes::hugePointerSquare_data() {
    QTest::addColumn<int>("radius");
    QTest::newRow("a million") << 1000000;
    QTest::newRow("the largest integer") << 2147483647;
}

// A pointer square larger than the capture scans the capture's positions only, without an
// integer overflow, and finds what a full-view scan finds.
void tst_ScanModes::hugePointerSquare() {
    QFETCH(int, radius);
    const MapFixture map = makeMap(819, 545, 40, 11, 60);
    teach(map);
    o->scale.chooseStep(7);
    o->scanRun.scanArea(400, 300, radius, 4, true, false);
    for (const PlacedIcon& icon : map.icons)
        QVERIFY(icon.topLeft.x() + 7 - 27 < 0 || circledAt(icon.topLeft, 27));
    QCOMPARE(lineColumns.last(), 818); // the last column scanned is the capture's last
}

QTEST_MAIN(tst_ScanModes)
#include "tst_ScanModes.moc"
