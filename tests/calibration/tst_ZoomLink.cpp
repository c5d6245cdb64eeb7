#include "calibration/ZoomLink.h"
#include "platform/controls/MessageDialog.h"
#include "platform/ErrorReport.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/FormFixture.h"
#include "support/MapFixture.h"

#include <QPainter>
#include <QtTest>

namespace {

constexpr QRgb Grey = 0xff7f7f7f;
constexpr QRgb Red = 0xffff0000;
// A hit at scan position (300, 100): the marker goes to client (33 + 300 - 11, 100 - 11),
// the probe column is 307 and the first probe row 117.
constexpr int HitX = 300, HitY = 100, Column = 307, FirstRow = 117;

} // namespace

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
    void screenshotReadsTheLevelAgain();
    void pointerScanLinksWhileUnknown();
    void badThresholdEndsTheLink();

private:
    QImage whiteCapture() const;
    std::unique_ptr<FormFixture> f;
    TForm2* form = nullptr;
    QStringList warnings;
    QList<int> positions; // every position the track bar took
};

void tst_ZoomLink::init() {
    f = std::make_unique<FormFixture>();
    form = &f->start();
    ui(form).Image1->setGrab(whiteCapture());
    form->recapture().setNotCaptured(false);
    warnings.clear();
    positions.clear();
    setWarningPresenter([this](const QString& text) { warnings << text; });
    connect(ui(form).TrackBar1, &QSlider::valueChanged, this, [this](int v) { positions << v; });
}

void tst_ZoomLink::cleanup() {
    setWarningPresenter({});
    f.reset();
}

QImage tst_ZoomLink::whiteCapture() const {
    QImage image(819, 545, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void tst_ZoomLink::markerAndProbePlace() {
    form->calibration().setMapUnknown(true);
    form->LinkZoom(HitX, HitY);
    QCOMPARE(ui(form).shapezoom->pos(), QPoint(33 + HitX - 11, HitY - 11));
    QVERIFY(!ui(form).shapezoom->isHidden());
    QVERIFY(!form->calibration().mapUnknown());
    const ZoomProbe probe = zoomProbe(ui(form).shapezoom->geometry(), ui(form).Image1->x());
    QCOMPARE(probe.column, HitX + 7);
    QCOMPARE(probe.firstRow, HitY + 17);
    QCOMPARE(form->windowTitle(), QStringLiteral("Ringwacht")); // no slider mark: unchanged
}

void tst_ZoomLink::levels_data() {
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("warnings");
    const auto row = [](const char* name, int ratio, const QList<int>& offsets,
                        const QList<int>& positions, const QStringList& warnings = {}) {
        QTest::newRow(name) << ratio << offsets << positions << warnings;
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
    row("level 6 is already set", 1, {40}, {});
    // The slider drawn at twice the size: 16 rows a level, marks 2 rows tall, the probe
    // starting 20 rows below the sign's centre and 202 rows long.
    row("ratio 2: offsets 14 and 15", 2, {14, 15}, {1});
    row("ratio 2: offsets 48 and 49", 2, {48, 49}, {4});
    row("ratio 2: offsets 110 and 111", 2, {110, 111}, {7});
    row("ratio 2: offset 112", 2, {112}, {}, {"Zoomlevel 8 wordt niet ondersteund"});
    row("ratio 2: offset 201", 2, {201}, {}, {"Zoomlevel 13 wordt niet ondersteund"});
    row("ratio 2: offset 202 is beyond the probe", 2, {202}, {});
}

// Slider marks on the grab give the levels; applied ones are marked red on the view, 2 N + 1
// pixels either side of the probe column, and the grab keeps its grey.
void tst_ZoomLink::levels() {
    QFETCH(int, ratio);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, warnings);
    if (ratio != 1) {
        f->dir.writeIni("[settings]\r\npixelratio=" + QByteArray::number(ratio) + "\r\n");
        form->pixelRatio().update();
    }
    const int firstRow = HitY + 7 + 10 * ratio;
    QImage grab = ui(form).Image1->grab();
    for (int offset : offsets)
        grab.setPixel(Column, firstRow + offset, Grey);
    ui(form).Image1->setGrab(grab);
    ui(form).lbSchaal->setText("unchanged");

    form->LinkZoom(HitX, HitY);

    QCOMPARE(this->positions, positions);
    QCOMPARE(this->warnings, warnings);
    if (!positions.isEmpty()) {
        QCOMPARE(ui(form).TrackBar1->value(), positions.last());
        QCOMPARE(form->windowTitle(), QStringLiteral("Ringwacht (kaart)")); // white: a map
    }
    const QImage& view = ui(form).Image1->picture();
    for (int offset : offsets) {
        if (offset >= ZoomProbeRows * ratio)
            continue;
        const bool applied = zoomLevelAt(offset, ratio) <= MaxSupportedZoomLevel;
        const int r = firstRow + offset;
        QCOMPARE(view.pixel(Column, r), applied ? Red : Grey);
        QCOMPARE(view.pixel(Column - 2 * ratio, r), applied ? Red : 0xffffffff);
        QCOMPARE(view.pixel(Column + 2 * ratio, r), applied ? Red : 0xffffffff);
        QCOMPARE(view.pixel(Column + 2 * ratio + 1, r), 0xffffffff);
        QCOMPARE(ui(form).Image1->grab().pixel(Column, r), Grey);
    }
}

void tst_ZoomLink::almostGreyIsNoMark() {
    QImage grab = ui(form).Image1->grab();
    grab.setPixel(Column, FirstRow + 20, qRgb(127, 127, 128));
    ui(form).Image1->setGrab(grab);
    form->LinkZoom(HitX, HitY);
    QVERIFY(positions.isEmpty());
    QCOMPARE(form->windowTitle(), QStringLiteral("Ringwacht"));
}

// The marks go on the view: a second reading of the same grab finds every mark again.
void tst_ZoomLink::secondReadingSeesTheSameMarks() {
    QImage grab = ui(form).Image1->grab();
    grab.setPixel(Column, FirstRow + 10, Grey);
    grab.setPixel(Column, FirstRow + 70, Grey);
    ui(form).Image1->setGrab(grab);
    form->LinkZoom(HitX, HitY);
    QCOMPARE(warnings.size(), 1);
    ui(form).TrackBar1->setValue(5);
    positions.clear();
    form->ReadZoomLevel();
    QCOMPARE(positions, QList<int>{2});
    QCOMPARE(warnings.size(), 2);
}

void tst_ZoomLink::screenshotReadsTheLevelAgain() {
    form->LinkZoom(HitX, HitY); // linked, no mark yet
    QImage screen(1280, 800, QImage::Format_RGB32);
    screen.fill(Qt::white);
    const QPoint view = ui(form).Image1->mapToGlobal(QPoint());
    screen.setPixel(view + QPoint(Column, FirstRow + 24), Grey); // level 4 on the new grab
    f->screen.desktop = screen;
    form->calibration().setMapUnknown(false);
    form->slotStore().setFlag(100, true);

    ui(form).SpeedButton1->click();

    QCOMPARE(positions, QList<int>{4});
    QVERIFY(!form->calibration().mapUnknown()); // kept
    QVERIFY(!ui(form).shapezoom->isHidden());
}

// While the map state is unknown the pointer scan looks for the zoom template only.
void tst_ZoomLink::pointerScanLinksWhileUnknown() {
    const MapFixture map = makeMap(819, 545, 10, 31, 40);
    QImage capture = map.picture;
    QPainter(&capture).drawImage(400, 200, cacheIcon(2));
    capture.setPixel(407, 217 + 16, Grey); // level 3
    ui(form).Image1->setGrab(capture);
    form->slotStore().setTemplate(100, Bitmap(cacheIcon(2)));
    for (int kind = 0; kind < 3; ++kind)
        form->slotStore().setTemplate(kind + 1, Bitmap(cacheIcon(kind)));
    searchSlots(*form, {true, true, true});
    form->calibration().setMapUnknown(true);

    form->Image1MouseMove(405, 210);
    QTRY_VERIFY(!form->calibration().mapUnknown());
    QCOMPARE(ui(form).shapezoom->pos(), QPoint(33 + 400 - 11, 200 - 11));
    QCOMPARE(ui(form).TrackBar1->value(), 3);
    QCOMPARE(form->safetyCircles().scaleMeters(), 20);
    // No circle around the icon: the icon slots were not searched in that scan.
    QCOMPARE(ui(form).Image1->picture().pixel(407 - 435, 207), capture.pixel(407 - 435, 207));
    QVERIFY(ui(form).Image1->picture().pixel(400, 207) != Red);
}

void tst_ZoomLink::badThresholdEndsTheLink() {
    ErrorRecorder errors;
    f->dir.writeIni("[settings]\r\nmapThreshhold=veel\r\n");
    QImage grab = ui(form).Image1->grab();
    grab.setPixel(Column, FirstRow + 10, Grey);
    ui(form).Image1->setGrab(grab);
    form->calibration().setMapUnknown(true);
    runGuarded([this] { form->LinkZoom(HitX, HitY); });
    QCOMPARE(errors.texts(), QStringList("'veel' is not a valid integer value."));
    QVERIFY(form->calibration().mapUnknown()); // the link stopped before clearing it
    QVERIFY(positions.isEmpty());
}

QTEST_MAIN(tst_ZoomLink)
#include "tst_ZoomLink.moc"
