#include "support/BmpFixtures.h"
#include "support/FormControls.h"
#include "support/FormFixture.h"
#include "templates/PickLoupe.h"

#include <QtTest>

namespace {

constexpr QRgb White = 0xffffffff;
constexpr QRgb Black = 0xff000000;

// A capture whose pixels all differ, taken as the window's grab.
QImage captureOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x * 7 + y * 3) & 0xff));
    return image;
}

} // namespace

class tst_PickLoupe : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loupeFollowsPointer();
    void pickBitmapAtTheEdge();
    void pickInEveryMode_data();
    void pickInEveryMode();
    void clickWithoutLoupeUpdateWritesNothing_data();
    void clickWithoutLoupeUpdateWritesNothing();
    void clickCommitsToTheLoupeSlot();
    void pickSurvivesRestart();

private:
    void startPick(SpeedButton* slotButton);

    std::unique_ptr<FormFixture> f;
    TForm2* form = nullptr;
};

void tst_PickLoupe::init() {
    f = std::make_unique<FormFixture>();
    form = &f->start();
    ui(form).image->setGrab(captureOf(819, 545));
    form->recapture().setNotCaptured(false);
}

void tst_PickLoupe::cleanup() {
    f.reset();
}

void tst_PickLoupe::startPick(SpeedButton* slotButton) {
    slotButton->click();
    ui(form).Button1->click(); // "Maak icoon"
    QVERIFY(ui(form).Panel2->isHidden());
    QVERIFY(!ui(form).Image2->isHidden());
}

void tst_PickLoupe::loupeFollowsPointer() {
    startPick(ui(form).SpeedButton4);
    QCOMPARE(form->iconPick().slot(), Slot::Icon2);
    form->Image1MouseMove(100, 50);

    QCOMPARE(ui(form).Image2->pos(), QPoint(200, 50));
    const QImage& capture = ui(form).image->grab();
    const QImage& loupe = ui(form).Image2->picture();
    QCOMPARE(loupe.size(), QSize(68, 68));
    for (int i = 0; i < 68; ++i) {
        QCOMPARE(loupe.pixel(i, 0), Black);
        QCOMPARE(loupe.pixel(i, 67), Black);
        QCOMPARE(loupe.pixel(0, i), Black);
        QCOMPARE(loupe.pixel(67, i), Black);
    }
    for (int i = 1; i < 67; ++i) {
        for (int edge : {1, 65, 66}) {
            QCOMPARE(loupe.pixel(i, edge), White);
            QCOMPARE(loupe.pixel(edge, i), White);
        }
    }
    // 63 loupe pixels show 15 capture pixels: each 4 or 5 wide, in order.
    QCOMPARE(loupe.pixel(2, 2), capture.pixel(93, 43));
    QCOMPARE(loupe.pixel(64, 64), capture.pixel(107, 57));
    QCOMPARE(loupe.pixel(2 + 31, 2 + 31), capture.pixel(100, 50));
    for (int d = 0; d < 63; ++d)
        QCOMPARE(loupe.pixel(2 + d, 10), capture.pixel(93 + d * 15 / 63, 43 + 8 * 15 / 63));

    const QImage& pick = form->iconPick().pickBitmap();
    QCOMPARE(pick.size(), QSize(16, 16));
    QCOMPARE(pick.pixel(0, 0), capture.pixel(93, 43));
    QCOMPARE(pick.pixel(7, 7), capture.pixel(100, 50));
    QCOMPARE(pick.pixel(14, 14), capture.pixel(107, 57));
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(pick.pixel(15, i), White);
        QCOMPARE(pick.pixel(i, 15), White);
    }
}

// Pixels of the source square beyond the grab come out white.
void tst_PickLoupe::pickBitmapAtTheEdge() {
    startPick(ui(form).SpeedButton2);
    form->Image1MouseMove(3, 540);
    const QImage& capture = ui(form).image->grab();
    const QImage& pick = form->iconPick().pickBitmap();
    QCOMPARE(pick.pixel(0, 0), White); // capture (-4, 533)
    QCOMPARE(pick.pixel(4, 0), capture.pixel(0, 533));
    QCOMPARE(pick.pixel(4, 11), capture.pixel(0, 544));
    QCOMPARE(pick.pixel(4, 12), White); // capture (0, 545)
    QCOMPARE(ui(form).Image2->picture().pixel(2, 2), White);
}

void tst_PickLoupe::pickInEveryMode_data() {
    QTest::addColumn<int>("mode"); // 0 pointer, 1 grid, 2 full view
    QTest::newRow("pointer mode") << 0;
    QTest::newRow("grid mode") << 1;
    QTest::newRow("full-view mode") << 2;
}

// The loupe follows the pointer in every scan mode and cuts from the grab, not from the
// circles drawn over it; the click commits exactly what the loupe showed.
void tst_PickLoupe::pickInEveryMode() {
    QFETCH(int, mode);
    if (mode == 1)
        ui(form).sbGrid->click();
    if (mode == 2)
        ui(form).sbFull->click();
    form->MarkCache(93, 43); // a circle on the view around the pick place
    startPick(ui(form).SpeedButton2);
    // The grid rectangle lets the pointer through to the view while the pick runs.
    const QPoint inGrid = ui(form).Shape1->geometry().center();
    QCOMPARE(form->childAt(inGrid), mode == 1 ? ui(form).Image1 : form->childAt(inGrid));
    form->Image1MouseMove(100, 50);
    QCOMPARE(ui(form).Image2->pos(), QPoint(200, 50));
    form->Image1Click();

    QVERIFY(ui(form).Image2->isHidden());
    if (mode == 1)
        QCOMPARE(form->childAt(inGrid), ui(form).Shape1);
    const QImage& grab = ui(form).image->grab();
    const Bitmap& icon = form->slotStore().templateOf(Slot::Icon1);
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            QCOMPARE(icon.pixel(i, j), colorOf(grab.pixel(93 + i, 43 + j)));
    QCOMPARE(f->readFile("icon1.bmp").size(), 1078);
}

void tst_PickLoupe::clickWithoutLoupeUpdateWritesNothing_data() {
    QTest::addColumn<bool>("captured");
    QTest::addColumn<bool>("earlierPick");
    QTest::newRow("before the first grab") << false << false;
    QTest::newRow("no move since the pick started") << true << false;
    QTest::newRow("no move since a new pick started after a committed one") << true << true;
}

// No template is replaced by one the user has not seen in the loupe: the click writes
// nothing and the pick goes on, its loupe empty.
void tst_PickLoupe::clickWithoutLoupeUpdateWritesNothing() {
    QFETCH(bool, captured);
    QFETCH(bool, earlierPick);
    form->recapture().setNotCaptured(!captured);
    form->slotStore().setTemplate(Slot::Icon2, Bitmap(distinctPixels(16, 16)));
    if (earlierPick) {
        startPick(ui(form).SpeedButton5);
        form->Image1MouseMove(300, 200);
        form->Image1Click();
    }
    const QByteArray icon2 = f->readFile("icon2.bmp");
    startPick(ui(form).SpeedButton4);
    if (!captured)
        form->Image1MouseMove(100, 50); // ignored before the first grab
    form->Image1Click();

    QVERIFY(!ui(form).Image2->isHidden());
    QCOMPARE(form->slotStore().templateOf(Slot::Icon2).image(), distinctPixels(16, 16));
    QCOMPARE(f->readFile("icon2.bmp"), icon2);
    const QImage& loupe = ui(form).Image2->picture();
    QCOMPARE(loupe.pixel(0, 0), Black);
    QCOMPARE(loupe.pixel(30, 30), White);
}

void tst_PickLoupe::clickCommitsToTheLoupeSlot() {
    form->slotStore().setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    startPick(ui(form).SpeedButton4);
    startPick(ui(form).SpeedButton5); // the pick goes over to slot 3
    form->Image1MouseMove(100, 50);
    form->Image1Click();

    QVERIFY(ui(form).Image2->isHidden());
    QCOMPARE(form->slotStore().templateOf(Slot::Icon3).image(), form->iconPick().pickBitmap());
    QVERIFY(form->slotStore().templateOf(Slot::Icon2).isEmpty());
    QCOMPARE(f->readFile("icon1.bmp").size(), 1078); // all four written
    QCOMPARE(f->readFile("icon2.bmp").size(), 0);
    QCOMPARE(f->readFile("icon3.bmp").size(), 1078);
    QVERIFY(f->exists("zoom.bmp"));

    // Later loupe updates change only the pick bitmap; a click without a loupe does nothing.
    const QImage committed = form->slotStore().templateOf(Slot::Icon3).image();
    startPick(ui(form).SpeedButton6);
    form->Image1MouseMove(300, 200);
    QCOMPARE(form->slotStore().templateOf(Slot::Icon3).image(), committed);
}

// A template cut from the grab, saved and read back at the next start, holds exactly the
// capture pixels it was cut from.
void tst_PickLoupe::pickSurvivesRestart() {
    const QImage capture = ui(form).image->view();
    startPick(ui(form).SpeedButton2);
    form->Image1MouseMove(250, 120);
    form->Image1Click();

    TForm2& again = f->restart();
    const Bitmap& icon = again.slotStore().templateOf(Slot::Icon1);
    QCOMPARE(icon.width(), 16);
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            QCOMPARE(icon.pixel(i, j), colorOf(capture.pixel(243 + i, 113 + j)));
    QCOMPARE(icon.pixel(15, 3), colorOf(White));
    QCOMPARE(icon.pixel(16, 3), InvalidColor);
}

QTEST_MAIN(tst_PickLoupe)
#include "tst_PickLoupe.moc"
