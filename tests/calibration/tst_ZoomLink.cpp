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
    void appliedMarksAreNotReadTwice();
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
    ui(form).Image1->setPicture(whiteCapture());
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
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("offset 0") << QList<int>{0} << QList<int>{1} << QStringList();
    QTest::newRow("offset 7") << QList<int>{7} << QList<int>{1} << QStringList();
    QTest::newRow("offset 8") << QList<int>{8} << QList<int>{2} << QStringList();
    QTest::newRow("offset 55") << QList<int>{55} << QList<int>{7} << QStringList();
    QTest::newRow("offset 56") << QList<int>{56} << QList<int>{}
                               << QStringList{"Zoomlevel 8 wordt niet ondersteund"};
    QTest::newRow("offset 100") << QList<int>{100} << QList<int>{}
                                << QStringList{"Zoomlevel 13 wordt niet ondersteund"};
    QTest::newRow("offsets 10 and 30") << QList<int>{10, 30} << QList<int>{2, 4} << QStringList();
    QTest::newRow("offsets 20 and 60")
        << QList<int>{20, 60} << QList<int>{3} << QStringList{"Zoomlevel 8 wordt niet ondersteund"};
    QTest::newRow("offset 101 is beyond the probe")
        << QList<int>{101} << QList<int>{} << QStringList();
    QTest::newRow("level 6 is already set") << QList<int>{40} << QList<int>{} << QStringList();
}

void tst_ZoomLink::levels() {
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, warnings);
    QImage& capture = ui(form).Image1->picture();
    for (int offset : offsets)
        capture.setPixel(Column, FirstRow + offset, Grey);
    ui(form).lbSchaal->setText("unchanged");

    form->LinkZoom(HitX, HitY);

    QCOMPARE(this->positions, positions);
    QCOMPARE(this->warnings, warnings);
    if (!positions.isEmpty()) {
        QCOMPARE(ui(form).TrackBar1->value(), positions.last());
        QCOMPARE(form->windowTitle(), QStringLiteral("Ringwacht (kaart)")); // white: a map
    }
    // Applied levels leave five red pixels; refused ones stay grey.
    for (int offset : offsets) {
        const bool applied = offset < 56;
        const QRgb expected = applied ? Red : Grey;
        if (offset > 100)
            continue;
        QCOMPARE(capture.pixel(Column, FirstRow + offset), expected);
        QCOMPARE(capture.pixel(Column - 2, FirstRow + offset), applied ? Red : 0xffffffff);
        QCOMPARE(capture.pixel(Column + 2, FirstRow + offset), applied ? Red : 0xffffffff);
    }
}

void tst_ZoomLink::almostGreyIsNoMark() {
    ui(form).Image1->picture().setPixel(Column, FirstRow + 20, qRgb(127, 127, 128));
    form->LinkZoom(HitX, HitY);
    QVERIFY(positions.isEmpty());
    QCOMPARE(form->windowTitle(), QStringLiteral("Ringwacht"));
}

void tst_ZoomLink::appliedMarksAreNotReadTwice() {
    QImage& capture = ui(form).Image1->picture();
    capture.setPixel(Column, FirstRow + 10, Grey);
    capture.setPixel(Column, FirstRow + 70, Grey);
    form->LinkZoom(HitX, HitY);
    QCOMPARE(warnings.size(), 1);
    form->ReadZoomLevel();
    QCOMPARE(positions, QList<int>{2});
    QCOMPARE(warnings.size(), 2); // the refused level acts again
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
    ui(form).Image1->setPicture(capture);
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
    ui(form).Image1->picture().setPixel(Column, FirstRow + 10, Grey);
    form->calibration().setMapUnknown(true);
    runGuarded([this] { form->LinkZoom(HitX, HitY); });
    QCOMPARE(errors.texts(), QStringList("'veel' is not a valid integer value."));
    QVERIFY(form->calibration().mapUnknown()); // the link stopped before clearing it
    QVERIFY(positions.isEmpty());
}

QTEST_MAIN(tst_ZoomLink)
#include "tst_ZoomLink.moc"
