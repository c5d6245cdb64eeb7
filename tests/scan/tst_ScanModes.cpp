#include "platform/Exceptions.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/FormFixture.h"
#include "support/MapFixture.h"

#include <QtTest>

namespace {

constexpr QRgb Red = 0xffff0000;

} // namespace

class tst_ScanModes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modes_data();
    void modes();
    void trackBarSetsScale();
    void pointerScanCirclesTheIconUnderThePointer();
    void movesIgnoredOutsidePointerMode();
    void fullViewScanCirclesEveryIconOfSearchedSlots();
    void gridScanStaysInTheRectangle();
    void stopButtonEndsTheScan();
    void framePacingChangesNoResult();
    void pixelRatioTwoDoublesTheCircle();
    void fillSettings();
    void failingCircleStillCleansUp();
    void hugePointerSquare_data();
    void hugePointerSquare();

private:
    // The window with a map grabbed and the three icon templates taught.
    void teach(const MapFixture& map);
    bool circledAt(const QPoint& iconTopLeft, int radius = 54) const;

    std::unique_ptr<FormFixture> f;
    TForm2* form = nullptr;
};

void tst_ScanModes::init() {
    f = std::make_unique<FormFixture>();
    form = &f->start();
}

void tst_ScanModes::cleanup() {
    f.reset();
}

void tst_ScanModes::teach(const MapFixture& map) {
    ui(form).image->setGrab(map.picture);
    form->recapture().setNotCaptured(false);
    for (int kind = 0; kind < 3; ++kind)
        form->slotStore().setTemplate(IconSlots[size_t(kind)], Bitmap(cacheIcon(kind)));
}

// A red ring pixel at the left of the circle around the icon's centre pixel.
bool tst_ScanModes::circledAt(const QPoint& iconTopLeft, int radius) const {
    const QPoint left = iconTopLeft + QPoint(7 - radius, 7);
    const QImage& capture = ui(form).image->view();
    return capture.valid(left) && capture.pixel(left) == Red;
}

void tst_ScanModes::modes_data() {
    QTest::addColumn<int>("button"); // 0 pointer, 1 grid, 2 full view
    QTest::addColumn<bool>("gridShown");
    QTest::addColumn<bool>("startEnabled");
    QTest::newRow("mouse pointer") << 0 << false << false;
    QTest::newRow("grid") << 1 << true << true;
    QTest::newRow("full view") << 2 << false << true;
}

void tst_ScanModes::modes() {
    QFETCH(int, button);
    QFETCH(bool, gridShown);
    QFETCH(bool, startEnabled);
    ui(form).sbGrid->click(); // from another mode
    SpeedButton* buttons[] = {ui(form).sbMuis, ui(form).sbGrid, ui(form).sbFull};
    buttons[button]->click();
    QVERIFY(buttons[button]->isChecked());
    QCOMPARE(!ui(form).Shape1->isHidden(), gridShown);
    QCOMPARE(ui(form).sb_oog->isEnabled(), startEnabled);
}

void tst_ScanModes::trackBarSetsScale() {
    ui(form).TrackBar1->setValue(3);
    QCOMPARE(form->cacheMarker().scaleMeters(), 20);
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("20m"));
    QCOMPARE(form->MetersPerPixel(), 0.37);
    ui(form).lbSchaal->setText("untouched");
    ui(form).TrackBar1->setValue(3); // the same position runs nothing
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("untouched"));
    ui(form).TrackBar1->setValue(9); // held within 1 to 7
    QCOMPARE(form->cacheMarker().scaleMeters(), 400);
}

void tst_ScanModes::pointerScanCirclesTheIconUnderThePointer() {
    const MapFixture map = makeMap(819, 545, 20, 5);
    teach(map);
    searchSlots(*form, {true, true, true});
    const PlacedIcon target = map.icons.at(3);
    const QPoint centre = target.topLeft + QPoint(7, 7);

    form->Image1MouseMove(centre.x() + 4, centre.y() - 3);
    QCOMPARE(form->scanRun().lastPointer().x(), centre.x() + 4);
    QVERIFY(ui(form).Timer1->isActive());
    QTRY_VERIFY(circledAt(target.topLeft));
    QVERIFY(!ui(form).Timer1->isActive());
    QVERIFY(!circledAt(map.icons.at(4).topLeft));
}

void tst_ScanModes::movesIgnoredOutsidePointerMode() {
    teach(makeMap(819, 545, 5, 5));
    ui(form).sbFull->click();
    form->Image1MouseMove(100, 100);
    QVERIFY(!ui(form).Timer1->isActive());
    QCOMPARE(form->scanRun().lastPointer().x(), 0);
    ui(form).sbMuis->click();
    form->recapture().setNotCaptured(true);
    form->Image1MouseMove(100, 100);
    QVERIFY(!ui(form).Timer1->isActive());
}

void tst_ScanModes::fullViewScanCirclesEveryIconOfSearchedSlots() {
    // Icons far enough apart that no circle crosses another icon.
    const MapFixture map = makeMap(819, 545, 40, 11, 60);
    teach(map);
    ui(form).TrackBar1->setValue(7);
    searchSlots(*form, {true, false, true});
    ui(form).sbFull->click();
    ui(form).sb_oog->click();

    int circled = 0;
    for (const PlacedIcon& icon : map.icons) {
        if (icon.topLeft.x() + 7 - 27 < 0)
            continue;
        QCOMPARE(circledAt(icon.topLeft, 27), icon.kind != 1);
        circled += icon.kind != 1;
    }
    QVERIFY(circled >= 10);
    QVERIFY(ui(form).Bevel1->isHidden());
    QVERIFY(ui(form).sbStop->isHidden());
    QCOMPARE(ui(form).Bevel1->x(), ui(form).Image1->x() + ui(form).Image1->width() - 1);
}

void tst_ScanModes::gridScanStaysInTheRectangle() {
    const MapFixture map = makeMap(819, 545, 40, 13, 60);
    teach(map);
    ui(form).TrackBar1->setValue(7);
    searchSlots(*form, {true, true, true});
    ui(form).sbGrid->click();
    ui(form).sb_oog->click();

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
}

void tst_ScanModes::stopButtonEndsTheScan() {
    f->writeFile("Setup.ini", "[settings]\r\nfill=0\r\n");
    const MapFixture map = makeMap(819, 545, 40, 17);
    teach(map);
    searchSlots(*form, {true, true, true});
    ui(form).sbFull->click();
    form->show();
    form->scanRun().setPumpInterval(0); // events after every column
    int columnsSeen = -1;
    // A press of the stop button arrives in the pump after some column.
    QTimer::singleShot(0, form, [&] {
        columnsSeen = ui(form).Bevel1->x() - ui(form).Image1->x();
        ui(form).sbStop->click();
    });
    ui(form).sb_oog->click();

    QVERIFY(ui(form).Bevel1->isHidden());
    QVERIFY(ui(form).sbStop->isHidden());
    QCOMPARE(form->scanRun().lastPumps(), 1);
    QCOMPARE(columnsSeen, 0);
    QCOMPARE(ui(form).Bevel1->x(), ui(form).Image1->x()); // ended after the first column
    for (const PlacedIcon& icon : map.icons)
        QVERIFY(!circledAt(icon.topLeft));
}

// Handling events once per display frame instead of after every column changes nothing the
// scan finds or draws; it only pumps less.
void tst_ScanModes::framePacingChangesNoResult() {
    const MapFixture map = makeMap(819, 545, 40, 29);
    teach(map);
    searchSlots(*form, {true, true, true});
    ui(form).sbFull->click();
    form->show();
    QImage views[2];
    int pumps[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        form->scanRun().setPumpInterval(i == 0 ? 0 : -1);
        ui(form).image->setGrab(map.picture);
        ui(form).sb_oog->click();
        views[i] = ui(form).image->view().copy();
        pumps[i] = form->scanRun().lastPumps();
        QCOMPARE(ui(form).Bevel1->x(), ui(form).Image1->x() + 818);
    }
    QCOMPARE(pumps[0], 819);
    QVERIFY2(pumps[1] < 819 / 4, qPrintable(QString::number(pumps[1])));
    QVERIFY(views[0] != map.picture);
    QCOMPARE(views[1], views[0]);
}

// At pixelratio 2 the browser draws the map twice as large: 161 m at the 200 m scale is
// 108 screen pixels, and the label says so.
void tst_ScanModes::pixelRatioTwoDoublesTheCircle() {
    f->dir.writeIni("[settings]\r\npixelratio=2\r\nfill=0\r\n");
    teach(makeMap(819, 545, 0, 3));
    form->pixelRatio().update();
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("200m \u00D72"));
    form->MarkCache(300, 200);
    const QImage& view = ui(form).image->view();
    QCOMPARE(view.pixel(307 - 108, 207), Red);
    QCOMPARE(view.pixel(307 + 107, 207), Red);
    QVERIFY(view.pixel(307 - 109, 207) != Red);
    QVERIFY(view.pixel(307 - 54, 207) != Red);
}

void tst_ScanModes::fillSettings() {
    const MapFixture map = makeMap(400, 300, 6, 21);
    teach(map);
    searchSlots(*form, {true, true, true});
    form->MarkCache(100, 100);
    QVERIFY(f->dir.readIni().endsWith("fill=1\r\nfill_light=90\r\n"));
    const QImage& capture = ui(form).image->view();
    QCOMPARE(capture.pixel(107, 107), map.picture.pixel(107, 107) & qRgb(255, 230, 230));

    TestAppDir& dir = f->dir;
    dir.writeIni("[settings]\r\nfill=0\r\n");
    form->MarkCache(200, 100);
    QVERIFY(!dir.readIni().contains("fill_light"));
    QCOMPARE(capture.pixel(207, 107), map.picture.pixel(207, 107));
    QCOMPARE(capture.pixel(207 - 54, 107), Red);
}

void tst_ScanModes::failingCircleStillCleansUp() {
    ErrorRecorder errors;
    f->writeFile("Setup.ini", "[settings]\r\nfill_light=abc\r\n");
    const MapFixture map = makeMap(819, 545, 10, 23);
    teach(map);
    searchSlots(*form, {true, true, true});
    ui(form).sbFull->click();
    ui(form).sb_oog->click();
    QCOMPARE(errors.texts(), QStringList("'abc' is not a valid integer value."));
    QVERIFY(ui(form).Bevel1->isHidden());
    QVERIFY(ui(form).sbStop->isHidden());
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
    ui(form).TrackBar1->setValue(7);
    searchSlots(*form, {true, true, true});
    form->ScanArea(400, 300, radius, 4, true, false);
    for (const PlacedIcon& icon : map.icons)
        QVERIFY(icon.topLeft.x() + 7 - 27 < 0 || circledAt(icon.topLeft, 27));
    QCOMPARE(ui(form).Bevel1->x(), 33 + 818); // the last column scanned is the capture's last
}

QTEST_MAIN(tst_ScanModes)
#include "tst_ScanModes.moc"
