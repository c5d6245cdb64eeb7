#include "platform/Exceptions.h"
#include "support/ErrorRecorder.h"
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
    void fillSettings();
    void failingCircleStillCleansUp();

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
    form->Image1->setPicture(map.picture);
    form->NotCaptured = false;
    for (int kind = 0; kind < 3; ++kind)
        form->GetIconButton(kind + 1)->setPicture(Bitmap(cacheIcon(kind)));
}

// A red ring pixel at the left of the circle around the icon's centre pixel.
bool tst_ScanModes::circledAt(const QPoint& iconTopLeft, int radius) const {
    const QPoint left = iconTopLeft + QPoint(7 - radius, 7);
    const QImage& capture = form->Image1->picture();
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
    form->sbGrid->click(); // from another mode
    SpeedButton* buttons[] = {form->sbMuis, form->sbGrid, form->sbFull};
    buttons[button]->click();
    QVERIFY(buttons[button]->down());
    QCOMPARE(!form->Shape1->isHidden(), gridShown);
    QCOMPARE(form->sb_oog->isEnabled(), startEnabled);
}

void tst_ScanModes::trackBarSetsScale() {
    form->TrackBar1->setValue(3);
    QCOMPARE(form->ScaleMeters, 20);
    QCOMPARE(form->lbSchaal->text(), QStringLiteral("20m"));
    QCOMPARE(form->MetersPerPixel(), 0.37);
    form->lbSchaal->setText("untouched");
    form->TrackBar1->setValue(3); // the same position runs nothing
    QCOMPARE(form->lbSchaal->text(), QStringLiteral("untouched"));
    form->TrackBar1->setValue(9); // held within 1 to 7
    QCOMPARE(form->ScaleMeters, 400);
}

void tst_ScanModes::pointerScanCirclesTheIconUnderThePointer() {
    const MapFixture map = makeMap(819, 545, 20, 5);
    teach(map);
    form->SearchIcon = {false, true, true, true};
    const PlacedIcon target = map.icons.at(3);
    const QPoint centre = target.topLeft + QPoint(7, 7);

    form->Image1MouseMove(centre.x() + 4, centre.y() - 3);
    QCOMPARE(form->MouseX, centre.x() + 4);
    QVERIFY(form->Timer1->enabled());
    QTRY_VERIFY(circledAt(target.topLeft));
    QVERIFY(!form->Timer1->enabled());
    QVERIFY(!circledAt(map.icons.at(4).topLeft));
}

void tst_ScanModes::movesIgnoredOutsidePointerMode() {
    teach(makeMap(819, 545, 5, 5));
    form->sbFull->click();
    form->Image1MouseMove(100, 100);
    QVERIFY(!form->Timer1->enabled());
    QCOMPARE(form->MouseX, 0);
    form->sbMuis->click();
    form->NotCaptured = true;
    form->Image1MouseMove(100, 100);
    QVERIFY(!form->Timer1->enabled());
}

void tst_ScanModes::fullViewScanCirclesEveryIconOfSearchedSlots() {
    // Icons far enough apart that no circle crosses another icon.
    const MapFixture map = makeMap(819, 545, 40, 11, 60);
    teach(map);
    form->TrackBar1->setValue(7);
    form->SearchIcon = {false, true, false, true};
    form->sbFull->click();
    form->sb_oog->click();

    int circled = 0;
    for (const PlacedIcon& icon : map.icons) {
        if (icon.topLeft.x() + 7 - 27 < 0)
            continue;
        QCOMPARE(circledAt(icon.topLeft, 27), icon.kind != 1);
        circled += icon.kind != 1;
    }
    QVERIFY(circled >= 10);
    QVERIFY(form->Bevel1->isHidden());
    QVERIFY(form->sbStop->isHidden());
    QCOMPARE(form->Bevel1->x(), form->Image1->x() + form->Image1->width() - 1);
}

void tst_ScanModes::gridScanStaysInTheRectangle() {
    const MapFixture map = makeMap(819, 545, 40, 13, 60);
    teach(map);
    form->TrackBar1->setValue(7);
    form->SearchIcon = {false, true, true, true};
    form->sbGrid->click();
    form->sb_oog->click();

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
    form->SearchIcon = {false, true, true, true};
    form->sbFull->click();
    form->show();
    int columnsSeen = 0;
    // A press of the stop button arrives in the pump after some column.
    QTimer::singleShot(0, form, [&] {
        columnsSeen = form->Bevel1->x() - form->Image1->x();
        form->sbStop->click();
    });
    form->sb_oog->click();

    QVERIFY(form->Bevel1->isHidden());
    QVERIFY(form->sbStop->isHidden());
    QCOMPARE(columnsSeen, 0);
    QCOMPARE(form->Bevel1->x(), form->Image1->x()); // ended after the first column
    for (const PlacedIcon& icon : map.icons)
        QVERIFY(!circledAt(icon.topLeft));
}

void tst_ScanModes::fillSettings() {
    const MapFixture map = makeMap(400, 300, 6, 21);
    teach(map);
    form->SearchIcon = {false, true, true, true};
    form->MarkCache(100, 100);
    QVERIFY(f->dir.readIni().endsWith("fill=1\r\nfill_light=90\r\n"));
    const QImage& capture = form->Image1->picture();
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
    form->SearchIcon = {false, true, true, true};
    form->sbFull->click();
    form->sb_oog->click();
    QCOMPARE(errors.texts(), QStringList("'abc' is not a valid integer value."));
    QVERIFY(form->Bevel1->isHidden());
    QVERIFY(form->sbStop->isHidden());
}

QTEST_MAIN(tst_ScanModes)
#include "tst_ScanModes.moc"
