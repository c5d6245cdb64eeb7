// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BmpFixtures.h"
#include "support/Owners.h"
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

// The pick on its owner: the loupe and the pick bitmap cut from the grab as the pointer
// moves, and the click that commits what the loupe showed.
class tst_PickLoupe : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loupeFollowsPointer();
    void pickBitmapAtTheEdge();
    void clickWithoutLoupeUpdateWritesNothing_data();
    void clickWithoutLoupeUpdateWritesNothing();
    void clickCommitsToTheLoupeSlot();
    void pickSurvivesRestart();
    void wholeIconAtTheMapsRatio_data();
    void wholeIconAtTheMapsRatio();

private:
    void startPick(Slot slot);

    std::unique_ptr<Owners> o;
    QList<QPoint> loupeMoves;
};

void tst_PickLoupe::init() {
    o = std::make_unique<Owners>();
    o->slotStore.startUp();
    o->image.setGrab(captureOf(819, 545));
    loupeMoves.clear();
    connect(&o->pick, &IconPick::loupeMoved, this, [this](const QPoint& at) { loupeMoves << at; });
}

void tst_PickLoupe::cleanup() {
    o.reset();
}

// "Maak icoon" on the slot's panel.
void tst_PickLoupe::startPick(Slot slot) {
    o->panel.open(slot);
    o->panel.makeIcon();
    QVERIFY(!o->panel.isOpen());
    QVERIFY(o->pick.running());
}

void tst_PickLoupe::loupeFollowsPointer() {
    startPick(Slot::Icon2);
    QCOMPARE(o->pick.slot(), Slot::Icon2);
    o->pick.follow(100, 50);

    QCOMPARE(loupeMoves, QList<QPoint>{QPoint(200, 50)});
    const QImage& capture = o->image.grab();
    const QImage& loupe = o->pick.loupe();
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

    const QImage& pick = o->pick.pickBitmap();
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
    startPick(Slot::Icon1);
    o->pick.follow(3, 540);
    const QImage& capture = o->image.grab();
    const QImage& pick = o->pick.pickBitmap();
    QCOMPARE(pick.pixel(0, 0), White); // capture (-4, 533)
    QCOMPARE(pick.pixel(4, 0), capture.pixel(0, 533));
    QCOMPARE(pick.pixel(4, 11), capture.pixel(0, 544));
    QCOMPARE(pick.pixel(4, 12), White); // capture (0, 545)
    QCOMPARE(o->pick.loupe().pixel(2, 2), White);
}

void tst_PickLoupe::clickWithoutLoupeUpdateWritesNothing_data() {
    QTest::addColumn<bool>("earlierPick");
    QTest::newRow("no move since the pick started") << false;
    QTest::newRow("no move since a new pick started after a committed one") << true;
}

// No template is replaced by one the user has not seen in the loupe: the click writes
// nothing and the pick goes on, its loupe empty.
void tst_PickLoupe::clickWithoutLoupeUpdateWritesNothing() {
    QFETCH(bool, earlierPick);
    o->slotStore.setTemplate(Slot::Icon2, Bitmap(distinctPixels(16, 16)));
    if (earlierPick) {
        startPick(Slot::Icon3);
        o->pick.follow(300, 200);
        QVERIFY(o->pick.commit());
    }
    const QByteArray icon2 = o->dir.readFile("icon2.bmp");
    startPick(Slot::Icon2);
    QVERIFY(!o->pick.commit());

    QVERIFY(o->pick.running());
    QCOMPARE(o->slotStore.templateOf(Slot::Icon2).image(), distinctPixels(16, 16));
    QCOMPARE(o->dir.readFile("icon2.bmp"), icon2);
    const QImage& loupe = o->pick.loupe();
    QCOMPARE(loupe.pixel(0, 0), Black);
    QCOMPARE(loupe.pixel(30, 30), White);
}

void tst_PickLoupe::clickCommitsToTheLoupeSlot() {
    o->slotStore.setTemplate(Slot::Icon1, Bitmap(distinctPixels(16, 16)));
    startPick(Slot::Icon2);
    startPick(Slot::Icon3); // the pick goes over to slot 3
    o->pick.follow(100, 50);
    QVERIFY(o->pick.commit());

    QVERIFY(!o->pick.running());
    QCOMPARE(o->slotStore.templateOf(Slot::Icon3).image(), o->pick.pickBitmap());
    QVERIFY(o->slotStore.templateOf(Slot::Icon2).isEmpty());
    QCOMPARE(o->dir.readFile("icon1.bmp").size(), 1078); // all four written
    QCOMPARE(o->dir.readFile("icon2.bmp").size(), 0);
    QCOMPARE(o->dir.readFile("icon3.bmp").size(), 1078);
    QVERIFY(o->dir.exists("zoom.bmp"));

    // Later loupe updates change only the pick bitmap; a click without a pick does nothing.
    const QImage committed = o->slotStore.templateOf(Slot::Icon3).image();
    QVERIFY(!o->pick.commit());
    startPick(Slot::Zoom);
    o->pick.follow(300, 200);
    QCOMPARE(o->slotStore.templateOf(Slot::Icon3).image(), committed);
}

// A template cut from the grab, saved and read back at the next start, holds exactly the
// capture pixels it was cut from.
void tst_PickLoupe::pickSurvivesRestart() {
    const QImage capture = o->image.view();
    startPick(Slot::Icon1);
    o->pick.follow(250, 120);
    QVERIFY(o->pick.commit());

    SlotStore again(o->settings); // as after a restart
    again.startUp();
    const Bitmap& icon = again.templateOf(Slot::Icon1);
    QCOMPARE(icon.width(), 16);
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            QCOMPARE(icon.pixel(i, j), colorOf(capture.pixel(243 + i, 113 + j)));
    QCOMPARE(icon.pixel(15, 3), colorOf(White));
    QCOMPARE(icon.pixel(16, 3), InvalidColor);
}

void tst_PickLoupe::wholeIconAtTheMapsRatio_data() {
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QPoint>("pointer");
    QTest::newRow("ratio 1: none") << 1 << QPoint(250, 120);
    QTest::newRow("ratio 2") << 2 << QPoint(250, 120);
    QTest::newRow("ratio 3 at the edge") << 3 << QPoint(5, 540);
}

// At a map pixel ratio of 2 or more the pick cuts the whole icon around the pointer: its
// middle is the pick's square, what lies outside the grab is white, and the commit hands it
// to the slot with the template.
void tst_PickLoupe::wholeIconAtTheMapsRatio() {
    QFETCH(int, ratio);
    QFETCH(QPoint, pointer);
    o->pick.setPixelRatio([ratio] { return ratio; });
    startPick(Slot::Icon2);
    o->pick.follow(pointer.x(), pointer.y());
    QVERIFY(o->pick.commit());
    const QImage& whole = o->slotStore.wholeIconOf(Slot::Icon2);
    QCOMPARE(whole, o->pick.wholeIcon());
    if (ratio == 1) {
        QVERIFY(whole.isNull());
        return;
    }
    QCOMPARE(whole.size(), QSize(16 * ratio, 16 * ratio));
    const QImage& capture = o->image.grab();
    const QImage& pick = o->slotStore.templateOf(Slot::Icon2).image();
    const int middle = wholeIconOffset(ratio);
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            QCOMPARE(whole.pixel(middle + i, middle + j), pick.pixel(i, j));
    const QPoint corner = pointer - QPoint(7 + middle, 7 + middle);
    for (const QPoint at : {QPoint(0, 0), QPoint(16 * ratio - 1, 16 * ratio - 1)}) {
        const QPoint source = corner + at;
        QCOMPARE(whole.pixel(at), capture.rect().contains(source) ? capture.pixel(source) : White);
    }
}

QTEST_MAIN(tst_PickLoupe)
#include "tst_PickLoupe.moc"
