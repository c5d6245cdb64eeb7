// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "support/ErrorRecorder.h"
#include "support/MapFixture.h"
#include "support/Owners.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <QtTest>

namespace {

// How the grab comes.
enum class Grab {
    Camera,    // "Neem screenshot"
    Recapture, // the recapture after a move, the zoom link made before
    Live,      // following's update over a map that moved
    LiveSame,  // following's update over a map as it was
    LiveFirst, // the first update once following is on, over a map as it was
};

// The step that fails.
enum class Failing {
    Calibration, // the setting pixelratio holds no ratio
    Window,      // the window's own work after the subsystems' steps
    Scan,        // the setting tolerance holds no number: raised once the scan is over
};

// The points by column, then row.
QList<QPoint> sorted(QList<QPoint> points) {
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    return points;
}

} // namespace

Q_DECLARE_METATYPE(Grab)
Q_DECLARE_METATYPE(Failing)

// The road of a grab on the owners, without the program's window: which steps a grab passes
// and in what order (each seen by what it tells: the picture, the grab handled with the map
// state and the scale bar's read as they are then, the scan, its circles, the update's end),
// and that an error ends the steps after it.
class tst_GrabSequence : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stepsRunInOrder_data();
    void stepsRunInOrder();
    void anErrorEndsTheSteps_data();
    void anErrorEndsTheSteps();
    void aScanUnderWayHoldsTheUpdateBack();
    void searchChangedScansAgain();
    void searchChangedWaitsForTheScanUnderWay();

private:
    void note(const QString& step);
    // The centres the view's circles of icon kind `kind` (0, 1, 2) of the map have.
    QList<QPoint> centresOf(int kind) const;
    void follow();
    // Gets ready for the grab: a first picture, following on where asked.
    void prepare(Grab grab, bool following);
    // Takes the grab under the error report, as the window's handlers do.
    void take(Grab grab);

    std::unique_ptr<Owners> o;
    MapFixture map;
    MapFixture moved; // the same kind of map, as after a drag
    QStringList steps;
    bool failHandled = false;
};

void tst_GrabSequence::init() {
    o = std::make_unique<Owners>();
    map = makeMap(1600, 1000, 400, 1);
    moved = makeMap(1600, 1000, 400, 2);
    o->screen.desktop = map.picture;
    o->screen.readsBeneath = true;
    o->screen.live = ScreenSource::LiveSupport::Available;
    o->window.move(100, 100);
    o->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&o->window));
    for (size_t kind = 0; kind < 3; ++kind) {
        o->slotStore.setTemplate(IconSlots[kind], Bitmap(cacheIcon(int(kind))));
        o->slotStore.setFlag(IconSlots[kind], true);
    }
    o->slotStore.setFlag(Slot::Zoom, true); // a grab makes the map state unknown
    steps.clear();
    failHandled = false;

    connect(&o->image, &CaptureImage::viewChanged, this, [this](const QRect& area) {
        note(area.isNull() ? QStringLiteral("picture") : QStringLiteral("circles"));
    });
    connect(&o->sequence, &GrabSequence::grabHandled, this, [this] {
        note(QStringLiteral("handled: map %1, scale bar %2")
                 .arg(o->calibration.mapUnknown() ? "unknown" : "known",
                      o->scaleBar.busy() ? "read" : "not read"));
        if (failHandled)
            throw EConvertError(QStringLiteral("The window's step failed."));
    });
    connect(&o->scanRun, &ScanRun::scanningChanged, this, [this](bool scanning) {
        if (scanning)
            note(QStringLiteral("scan"));
    });
    connect(&o->live, &LiveFollow::updated, this, [this] { note(QStringLiteral("updated")); });
    connect(&o->calibration, &MapCalibration::markerChanged, this, [this](bool shown) {
        if (!shown)
            note(QStringLiteral("link dropped"));
    });
}

void tst_GrabSequence::cleanup() {
    o.reset();
}

// A step told many times in a row (a circle for every icon) is noted once.
void tst_GrabSequence::note(const QString& step) {
    if (steps.isEmpty() || steps.last() != step)
        steps << step;
}

QList<QPoint> tst_GrabSequence::centresOf(int kind) const {
    const QRect area = o->screen.grabbedAreas.last();
    QList<QPoint> centres;
    for (const PlacedIcon& icon : map.icons) {
        const QPoint centre = icon.topLeft + QPoint(7, 7) - area.topLeft();
        // An icon cut by the grab's edge is not whole in the picture the scan reads.
        const QRect window(icon.topLeft - area.topLeft(), QSize(16, 16));
        if (icon.kind == kind && QRect(QPoint(0, 0), area.size()).contains(window))
            centres << centre;
    }
    return centres;
}

// Following on, its first update done and the scale bar read over.
void tst_GrabSequence::follow() {
    o->live.setOn(true);
    QTRY_COMPARE(o->live.updates(), 1);
    QTRY_VERIFY(!o->scaleBar.busy());
}

void tst_GrabSequence::prepare(Grab grab, bool following) {
    // A picture to begin with, its scale bar read over.
    runGuarded([this] { o->recapture.takeScreenshot(); });
    QTRY_VERIFY(!o->scaleBar.busy());
    if (grab == Grab::Recapture)
        o->calibration.linkZoom(300, 100);
    if (grab == Grab::LiveFirst) {
        o->live.setOn(true); // the update is called at once below, before its timer
    } else if (following) {
        follow();
    }
    if (grab == Grab::Live)
        o->screen.desktop = moved.picture;
    steps.clear();
}

void tst_GrabSequence::take(Grab grab) {
    switch (grab) {
    case Grab::Camera:
        runGuarded([this] { o->recapture.takeScreenshot(); });
        break;
    case Grab::Recapture:
        runGuarded([this] { o->recapture.recaptureDue(); });
        break;
    case Grab::Live:
    case Grab::LiveSame:
    case Grab::LiveFirst:
        runGuarded([this] { o->live.updateDue(); });
        break;
    }
}

void tst_GrabSequence::stepsRunInOrder_data() {
    QTest::addColumn<Grab>("grab");
    QTest::addColumn<bool>("following");
    QTest::addColumn<QStringList>("expected");
    const QString handled = QStringLiteral("handled: map unknown, scale bar read");
    QTest::newRow("camera: no scan") << Grab::Camera << false << QStringList{"picture", handled};
    QTest::newRow("camera while following: the live scan")
        << Grab::Camera << true << QStringList{"picture", handled, "scan", "circles"};
    QTest::newRow("recapture: the link dropped first")
        << Grab::Recapture << false << QStringList{"link dropped", "picture", handled};
    QTest::newRow("recapture while following")
        << Grab::Recapture << true
        << QStringList{"link dropped", "picture", handled, "scan", "circles"};
    QTest::newRow("live update") << Grab::Live << true
                                 << QStringList{"picture", handled, "scan", "circles", "updated"};
    QTest::newRow("live update, nothing new: no step") << Grab::LiveSame << true << QStringList();
    QTest::newRow("first live update, nothing new: the scan only")
        << Grab::LiveFirst << true << QStringList{"scan", "circles", "updated"};
}

void tst_GrabSequence::stepsRunInOrder() {
    QFETCH(Grab, grab);
    QFETCH(bool, following);
    QFETCH(QStringList, expected);
    ErrorRecorder errors;
    prepare(grab, following);
    take(grab);
    QCOMPARE(steps, expected);
    QCOMPARE(errors.texts(), QStringList());
}

void tst_GrabSequence::anErrorEndsTheSteps_data() {
    QTest::addColumn<Grab>("grab");
    QTest::addColumn<Failing>("failing");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("error");
    const QString handled = QStringLiteral("handled: map unknown, scale bar read");
    // Both settings are set to "abc": the pixel ratio's error names the setting, the
    // tolerance's is the strict conversion's.
    const QString notARatio =
        QStringLiteral("'abc' is not a valid pixelratio: auto or a whole number from 1 to 8.");
    const QString notANumber = QStringLiteral("'abc' is not a valid integer value.");
    const QString windowFailed = QStringLiteral("The window's step failed.");
    QTest::newRow("calibration, camera")
        << Grab::Camera << Failing::Calibration << QStringList{"picture"} << notARatio;
    QTest::newRow("calibration, live update")
        << Grab::Live << Failing::Calibration << QStringList{"picture"} << notARatio;
    QTest::newRow("window, camera")
        << Grab::Camera << Failing::Window << QStringList{"picture", handled} << windowFailed;
    QTest::newRow("window, live update")
        << Grab::Live << Failing::Window << QStringList{"picture", handled} << windowFailed;
    QTest::newRow("scan, camera") << Grab::Camera << Failing::Scan
                                  << QStringList{"picture", handled, "scan", "circles"}
                                  << notANumber;
    QTest::newRow("scan, live update: the update not done")
        << Grab::Live << Failing::Scan << QStringList{"picture", handled, "scan", "circles"}
        << notANumber;
}

// The error is reported once and the steps after the failing one do not run: after a failed
// calibration no scale bar read, no window's step, no scan; after a failed window's step no
// scan. A live update whose grab's steps failed is not counted; one whose scan failed was
// counted before it, but is not done.
void tst_GrabSequence::anErrorEndsTheSteps() {
    QFETCH(Grab, grab);
    QFETCH(Failing, failing);
    QFETCH(QStringList, expected);
    QFETCH(QString, error);
    ErrorRecorder errors;
    prepare(grab, true);
    const int updates = o->live.updates();
    switch (failing) {
    case Failing::Calibration:
        o->dir.writeIni("[settings]\r\npixelratio=abc\r\n");
        break;
    case Failing::Window:
        failHandled = true;
        break;
    case Failing::Scan:
        o->dir.writeIni("[settings]\r\ntolerance=abc\r\n");
        break;
    }
    take(grab);
    QCOMPARE(steps, expected);
    QCOMPARE(errors.texts(), QStringList(error));
    if (failing == Failing::Calibration)
        QVERIFY(!o->scaleBar.busy());
    QCOMPARE(o->live.updates(), updates + (grab == Grab::Live && failing == Failing::Scan));
}

// A scan under way that handles events (the region scan) holds the live update back: the
// update asks again later and takes no grab meanwhile; once the scan is over it is free.
void tst_GrabSequence::aScanUnderWayHoldsTheUpdateBack() {
    follow();
    const qsizetype grabs = o->screen.grabbedAreas.size();
    int pumps = 0;
    bool askedAgain = false;
    o->scanRun.setPumpInterval(0);
    connect(&o->scanRun, &ScanRun::scanLineMoved, this, [&] {
        if (pumps++ > 0)
            return;
        o->live.updateTimer().stop();
        runGuarded([this] { o->live.updateDue(); });
        askedAgain = o->live.updateTimer().isActive();
    });
    o->scanRun.setMode(ScanMode::Full);
    runGuarded([this] { o->scanRun.startRegionScan(); });
    QVERIFY(pumps > 0);
    QVERIFY(askedAgain);
    QCOMPARE(o->screen.grabbedAreas.size(), grabs);
    QVERIFY(!o->live.busy());
}

// A kind switched off: once the handler is done, the view's circles are those of a scan of
// the kinds searched now, made once however many changes came; before the first grab
// nothing is scanned.
void tst_GrabSequence::searchChangedScansAgain() {
    ErrorRecorder errors;
    o->recapture.setNotCaptured(true); // as the window starts
    o->sequence.searchChanged();
    QCoreApplication::processEvents();
    QVERIFY(steps.isEmpty());

    runGuarded([this] { o->recapture.takeScreenshot(); });
    o->scanRun.setMode(ScanMode::Full);
    // No events while it runs (a slow build would pump them, and the recapture's timers then
    // take the next grab mid-scan): the circles are those of this grab's whole scan.
    o->scanRun.setPumpInterval(std::numeric_limits<int>::max());
    runGuarded([this] { o->scanRun.startRegionScan(); });
    const QList<QPoint> all = o->marker.centres();
    const QList<QPoint> kind1 = centresOf(1);
    QVERIFY(!kind1.isEmpty());
    for (const QPoint& centre : kind1)
        QVERIFY(all.contains(centre));
    steps.clear();

    o->slotStore.setFlag(Slot::Icon2, false);
    o->sequence.searchChanged();
    o->sequence.searchChanged();
    QVERIFY(steps.isEmpty()); // not within the handler that changed the kinds
    QTRY_COMPARE(steps, QStringList({"picture", "scan", "circles"})); // the circles gone first
    QCoreApplication::processEvents();
    QCOMPARE(steps.count("scan"), 1);
    QList<QPoint> left = all;
    for (const QPoint& centre : kind1)
        left.removeAll(centre);
    QCOMPARE(sorted(o->marker.centres()), sorted(left));
    QCOMPARE(errors.texts(), QStringList());
}

// A change while a region scan handles events: that scan goes on, and the view is scanned
// again once it is over.
void tst_GrabSequence::searchChangedWaitsForTheScanUnderWay() {
    ErrorRecorder errors;
    runGuarded([this] { o->recapture.takeScreenshot(); });
    o->scanRun.setMode(ScanMode::Full);
    o->scanRun.setPumpInterval(0);
    int pumps = 0;
    connect(&o->scanRun, &ScanRun::scanLineMoved, this, [&] {
        if (pumps++ != 0)
            return;
        o->slotStore.setFlag(Slot::Icon2, false);
        o->sequence.searchChanged();
    });
    int scans = 0;
    connect(&o->scanRun, &ScanRun::scanningChanged, this, [&](bool on) { scans += on; });
    runGuarded([this] { o->scanRun.startRegionScan(); });
    QVERIFY(pumps > 1);
    QCOMPARE(scans, 1);
    QTRY_COMPARE(scans, 2);
    for (const QPoint& centre : centresOf(1))
        QVERIFY(!o->marker.centres().contains(centre));
    QVERIFY(!o->marker.centres().isEmpty());
    QCOMPARE(errors.texts(), QStringList());
}

QTEST_MAIN(tst_GrabSequence)
#include "tst_GrabSequence.moc"
