// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/GridRectangle.h"

#include <limits>
#include <QtTest>

// The grid rectangle's move and resize rules, on its owner: the design's frame
// (152, 38, 353 x 299) with handle bands 50 wide.
class tst_GridRectangle : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row, not just once per test function, and
    // finds the rows of a test by its name with _data added. Renaming one of such a pair alone
    // parts the test from its rows.
    void init();
    void cleanup();
    void cursorZones_data();
    void cursorZones();
    void dragOver_data();
    void dragOver();
    void gripsWhileLive_data();
    void gripsWhileLive();
    void bandWidths_data();
    void bandWidths();
    void dragsWithAnyBand_data();
    void dragsWithAnyBand();

private:
    // Used by cursorZones and dragOver. The tests whose rows vary the size or the band build a
    // frame of their own instead.
    std::unique_ptr<GridRectangle> grid;
    QList<QRect> frames;
    // One entry per signal in order of arrival, so a signal sent twice shows up as an extra entry.
    QList<Qt::CursorShape> cursors;
};

void tst_GridRectangle::init() {
    // The 33 is how far left of the frame the capture area lies: the drag tests expect
    // captureArea() to be the frame moved by (-33, 0).
    grid = std::make_unique<GridRectangle>(QRect(152, 38, 353, 299), 33);
    grid->setGridHandle(50);
    frames.clear();
    cursors.clear();
    // Connected after the band width is set, so that nothing the set-up might emit gets into the
    // lists; cursorZones counts on that when it asks for exactly one cursor.
    connect(grid.get(), &GridRectangle::frameChanged, this,
            [this](const QRect& frame) { frames << frame; });
    connect(grid.get(), &GridRectangle::cursorChanged, this,
            [this](Qt::CursorShape cursor) { cursors << cursor; });
}

void tst_GridRectangle::cleanup() {
    grid.reset();
}

// Points are in the frame's own pixels, (0, 0) being its top-left corner. At 353 x 299 with a band
// of 50 the resize band starts at column 303 and row 249. The rim that moves the frame takes in
// column 11 on the left but leaves (12, 12) to the map.
void tst_GridRectangle::gripsWhileLive_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("grip");
    QTest::addColumn<bool>("resizes"); // what a drag from there does, where it is a grip
    QTest::newRow("top band") << QSize(353, 299) << QPoint(100, 5) << true << false;
    QTest::newRow("left band") << QSize(353, 299) << QPoint(11, 100) << true << false;
    QTest::newRow("right resize band") << QSize(353, 299) << QPoint(310, 100) << true << true;
    QTest::newRow("bottom resize band") << QSize(353, 299) << QPoint(100, 250) << true << true;
    QTest::newRow("inside: the map's") << QSize(353, 299) << QPoint(12, 12) << false << false;
    QTest::newRow("inside, by the resize band")
        << QSize(353, 299) << QPoint(302, 248) << false << false;
    // 60 - 50 = 10, so the resize band starts before the moving rim ends and no pixel is left over
    // for the map.
    QTest::newRow("too small for an inside") << QSize(60, 60) << QPoint(15, 15) << true << true;
}

// While live the map takes what the frame lets through; the rim keeps moving and resizing it.
void tst_GridRectangle::gripsWhileLive() {
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(bool, grip);
    QFETCH(bool, resizes);
    GridRectangle frame(QRect(QPoint(152, 38), size), 33);
    frame.setGridHandle(50);
    QCOMPARE(frame.grips().contains(at), grip);
    QVERIFY(QRegion(0, 0, size.width(), size.height()).contains(frame.grips().boundingRect()));
    // A drag can start only on a grip while live, so elsewhere the mode is not compared.
    if (grip) {
        frame.pointerMoved(at.x(), at.y());
        QCOMPARE(frame.resizing(), resizes);
    }
}

void tst_GridRectangle::cursorZones_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("cursor");
    // GridHandle 50 and 353 x 299: the move zone is X below 303 and Y below 249.
    QTest::newRow("middle") << QPoint(100, 100) << int(Qt::SizeAllCursor);
    // 353 - 50 - 1 and 299 - 50 - 1: the last pixel that moves. The next two rows step just over
    // one limit each, as being in one band is enough to resize.
    QTest::newRow("last move column") << QPoint(302, 248) << int(Qt::SizeAllCursor);
    QTest::newRow("right band") << QPoint(303, 10) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom band") << QPoint(10, 249) << int(Qt::SizeFDiagCursor);
    QTest::newRow("corner") << QPoint(340, 290) << int(Qt::SizeFDiagCursor);
}

void tst_GridRectangle::cursorZones() {
    QFETCH(QPoint, at);
    QFETCH(int, cursor);
    grid->pointerMoved(at.x(), at.y());
    QCOMPARE(grid->lastPointer(), at);
    // Comparing the whole list also checks that one pointer move sends a single cursor change.
    QCOMPARE(cursors, QList<Qt::CursorShape>{Qt::CursorShape(cursor)});
    QCOMPARE(grid->resizing(), cursor == Qt::SizeFDiagCursor);
}

// Drag-over positions are relative to the frame where it stands at that moment, so a move of the
// frame changes what the same numbers mean on the screen.
void tst_GridRectangle::dragOver_data() {
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QList<QPoint>>("overs");
    QTest::addColumn<QList<QRect>>("after"); // geometry after each drag-over

    const QRect start(152, 38, 353, 299);
    // (110, 95) is 10 right of and 5 above the grab point, which gives 152 + 10 = 162 and 38 - 5 =
    // 33. Then (100, 100) in the moved frame is the grab point again, so nothing more moves.
    QTest::newRow("move keeps the grab point under the pointer")
        << QPoint(100, 100) << QList<QPoint>{{100, 100}, {110, 95}, {100, 100}, {100, 100}}
        << QList<QRect>{start, {162, 33, 353, 299}, {162, 33, 353, 299}, {162, 33, 353, 299}};
    // Each new length is the larger of the old one plus the pointer's step and the pointer plus
    // the band. At (350, 110) the width is max(353 + 10, 350 + 50) = 400 and the height max(299 +
    // 10, 110 + 50) = 309.
    QTest::newRow("resize: the first drag-over only records")
        << QPoint(340, 100) << QList<QPoint>{{340, 100}, {350, 110}, {330, 100}}
        << QList<QRect>{start, {152, 38, 400, 309}, {152, 38, 380, 299}};
    // At (300, 260) the steps alone would give 333 x 279; the pointer plus the band holds it at
    // 350 x 310.
    QTest::newRow("resize shrinks with the pointer, not below the band")
        << QPoint(320, 280) << QList<QPoint>{{320, 280}, {300, 260}, {200, 150}}
        << QList<QRect>{start, {152, 38, 350, 310}, {152, 38, 250, 200}};
    // A last X of 0 counts as no place recorded yet, so (10, 275) is only recorded. From there
    // (20, 280) gives 353 + 10 = 363 wide and 280 + 50 = 330 high.
    QTest::newRow("resize: a drag-over at X 0 records 0 and skips the next")
        << QPoint(10, 270) << QList<QPoint>{{0, 270}, {10, 275}, {20, 280}}
        << QList<QRect>{start, start, {152, 38, 363, 330}};
    // The step is 0, but the pointer plus the band still counts: 340 + 50 = 390 and 290 + 50 =
    // 340.
    QTest::newRow("resize at the same place changes nothing")
        << QPoint(340, 290) << QList<QPoint>{{340, 290}, {340, 290}}
        << QList<QRect>{start, {152, 38, 390, 340}};
}

void tst_GridRectangle::dragOver() {
    QFETCH(QPoint, grab);
    QFETCH(QList<QPoint>, overs);
    QFETCH(QList<QRect>, after);
    grid->pointerMoved(grab.x(), grab.y());
    grid->dragStarted();
    // This 0 is what makes the first drag-over of a resize only record its place.
    QCOMPARE(grid->lastDragOver().x(), 0);
    QCOMPARE(grid->grabPoint(), grab);
    for (qsizetype i = 0; i < overs.size(); ++i) {
        grid->draggedOver(overs[i].x(), overs[i].y());
        QCOMPARE(grid->frame(), after[i]);
        QCOMPARE(grid->captureArea(), after[i].translated(-33, 0));
        QCOMPARE(grid->lastDragOver().x(), overs[i].x());
    }
}

namespace {
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();
} // namespace

// The pointer resizes from X = width - band or Y = height - band on. With int's lowest band, 353 -
// band is more than an int holds, so the comparison must not be worked out in plain int.
void tst_GridRectangle::bandWidths_data() {
    QTest::addColumn<int>("band");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("resizes");
    QTest::addColumn<bool>("grip");
    const QSize design(353, 299);
    // A negative band, and one of 0, leave the whole frame to moving.
    QTest::newRow("int's lowest: the top-left corner moves")
        << IntMin << design << QPoint(0, 0) << false << true;
    QTest::newRow("int's lowest: the last pixel moves, the map's while live")
        << IntMin << design << QPoint(352, 298) << false << false;
    QTest::newRow("int's lowest: beyond the frame moves")
        << IntMin << design << QPoint(400, 400) << false << false;
    QTest::newRow("int's lowest, an empty frame")
        << IntMin << QSize(0, 0) << QPoint(0, 0) << false << false;
    QTest::newRow("-1: the last pixel moves") << -1 << design << QPoint(352, 298) << false << false;
    QTest::newRow("0: the last pixel moves") << 0 << design << QPoint(352, 298) << false << false;
    QTest::newRow("50: the last pixel resizes") << 50 << design << QPoint(352, 298) << true << true;
    QTest::newRow("50: the band's first column")
        << 50 << design << QPoint(303, 100) << true << true;
    // A band as wide as the frame, or wider, makes all of it the resize band.
    QTest::newRow("the frame's width: the top-left corner resizes")
        << 353 << design << QPoint(0, 0) << true << true;
    QTest::newRow("int's highest: the top-left corner resizes")
        << IntMax << design << QPoint(0, 0) << true << true;
    QTest::newRow("int's highest: the middle resizes, a grip while live")
        << IntMax << design << QPoint(176, 149) << true << true;
    // The mode is decided for points outside the frame too, but a grip has to be a pixel of the
    // frame.
    QTest::newRow("int's highest: left of the frame resizes")
        << IntMax << design << QPoint(-5, -5) << true << false;
    QTest::newRow("int's highest, an empty frame")
        << IntMax << QSize(0, 0) << QPoint(0, 0) << true << false;
}

// The band width from the settings decides between moving and resizing for every value.
void tst_GridRectangle::bandWidths() {
    QFETCH(int, band);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(bool, resizes);
    QFETCH(bool, grip);
    GridRectangle frame(QRect(QPoint(152, 38), size), 33);
    frame.setGridHandle(band);
    frame.pointerMoved(at.x(), at.y());
    QCOMPARE(frame.resizing(), resizes);
    QCOMPARE(frame.grips().contains(at), grip);
    // The subtraction leaves whatever part of the grips sticks out of the frame; for an empty
    // frame it demands that there are no grips at all.
    QVERIFY((frame.grips() - QRegion(0, 0, size.width(), size.height())).isEmpty());
}

void tst_GridRectangle::dragsWithAnyBand_data() {
    QTest::addColumn<int>("band");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<bool>("pointed"); // the pointer was over the frame at `grab` before
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QList<QPoint>>("overs");
    QTest::addColumn<QList<QRect>>("after"); // geometry after each drag-over

    const QRect design(152, 38, 353, 299);
    // Right and bottom edges at int's last column and row.
    const QRect widest(QPoint(152, 38), QPoint(IntMax, IntMax));
    // 110 plus the band is beyond int, so the right edge stops at int's last column. As right is
    // left + width - 1, the width is then IntMax - 151.
    QTest::newRow("int's highest: a drag from anywhere resizes, up to int's last column")
        << IntMax << design << true << QPoint(100, 100)
        << QList<QPoint>{{100, 100}, {110, 105}, {50, 50}} << QList<QRect>{design, widest, widest};
    // With the left edge at 0 or below, the width reaches int's highest before the right edge
    // does, so the width is the limit here.
    QTest::newRow("int's highest, at the top-left screen corner")
        << IntMax << QRect(0, 0, 353, 299) << true << QPoint(10, 10)
        << QList<QPoint>{{10, 10}, {20, 20}}
        << QList<QRect>{{0, 0, 353, 299}, {0, 0, IntMax, IntMax}};
    QTest::newRow("int's highest, at the bottom-right corner of a 1920 x 1080 screen")
        << IntMax << QRect(1567, 781, 353, 299) << true << QPoint(340, 290)
        << QList<QPoint>{{340, 290}, {345, 295}}
        << QList<QRect>{{1567, 781, 353, 299}, {QPoint(1567, 781), QPoint(IntMax, IntMax)}};
    QTest::newRow("int's highest, on a screen left of and above the first")
        << IntMax << QRect(-353, -299, 353, 299) << true << QPoint(10, 10)
        << QList<QPoint>{{10, 10}, {20, 20}}
        << QList<QRect>{{-353, -299, 353, 299}, {-353, -299, IntMax, IntMax}};
    QTest::newRow("int's lowest: a drag from the corner moves")
        << IntMin << design << true << QPoint(340, 290) << QList<QPoint>{{340, 290}, {350, 300}}
        << QList<QRect>{design, {162, 48, 353, 299}};
    // With no pointer move first, the grab point is (0, 0) and the drag resizes. The pointer plus
    // this band is far below 0, so only the steps count: 353 - 140 = 213, 213 - 190 = 23, and 23 -
    // 410 is held at 0.
    QTest::newRow("int's lowest, resizing before the pointer was over it: no least size")
        << IntMin << design << false << QPoint(0, 0)
        << QList<QPoint>{{340, 290}, {200, 150}, {10, 10}, {-400, -400}}
        << QList<QRect>{design, {152, 38, 213, 159}, {152, 38, 23, 19}, {152, 38, 0, 0}};
    QTest::newRow("-1: a drag from the last pixel moves")
        << -1 << design << true << QPoint(352, 298) << QList<QPoint>{{352, 298}, {342, 288}}
        << QList<QRect>{design, {142, 28, 353, 299}};
    QTest::newRow("0: a drag from the last pixel moves, off the screen's top-left")
        << 0 << QRect(0, 0, 353, 299) << true << QPoint(352, 298)
        << QList<QPoint>{{352, 298}, {342, 288}}
        << QList<QRect>{{0, 0, 353, 299}, {-10, -10, 353, 299}};
    // The right edge has no room left, so the move right is dropped whole rather than narrowing
    // the frame; the move left by 10 keeps its size.
    QTest::newRow("50: a frame out to int's last column stays there when moved right")
        << 50 << widest << true << QPoint(100, 100)
        << QList<QPoint>{{100, 100}, {110, 110}, {90, 90}}
        << QList<QRect>{widest, widest, {142, 28, IntMax - 151, IntMax - 37}};
    // The first move stops with the right edge at IntMax, so left is IntMax - 352. The second adds
    // IntMin - 100, itself beyond int, and lands at -453.
    QTest::newRow("50: a move with the pointer at int's ends")
        << 50 << design << true << QPoint(100, 100)
        << QList<QPoint>{{IntMax, IntMax}, {IntMin, IntMin}}
        << QList<QRect>{{QPoint(IntMax - 352, IntMax - 298), QPoint(IntMax, IntMax)},
                        {-453, -399, 353, 299}};
    // 152 + IntMin - 200 is beyond int. The frame stops at IntMin + 34, which puts the capture
    // area's left edge at IntMin + 1, still within int.
    QTest::newRow("50: a move to int's first column keeps the capture area's")
        << 50 << design << true << QPoint(200, 100) << QList<QPoint>{{IntMin, 100}}
        << QList<QRect>{{IntMin + 34, 38, 353, 299}};
    QTest::newRow("50: a resize with the pointer at int's last column")
        << 50 << design << true << QPoint(340, 290) << QList<QPoint>{{340, 290}, {IntMax, IntMax}}
        << QList<QRect>{design, widest};
}

// A drag with any band width and any pointer keeps a frame that is what it was for widths
// and places within int's range, and the nearest one that int can hold beyond them.
void tst_GridRectangle::dragsWithAnyBand() {
    QFETCH(int, band);
    QFETCH(QRect, start);
    QFETCH(bool, pointed);
    QFETCH(QPoint, grab);
    QFETCH(QList<QPoint>, overs);
    QFETCH(QList<QRect>, after);
    GridRectangle frame(start, 33);
    frame.setGridHandle(band);
    if (pointed)
        frame.pointerMoved(grab.x(), grab.y());
    frame.dragStarted();
    QCOMPARE(frame.grabPoint(), grab);
    // Each drag-over works on the frame the one before it left, so the order of a row's positions
    // matters.
    for (qsizetype i = 0; i < overs.size(); ++i) {
        frame.draggedOver(overs[i].x(), overs[i].y());
        QCOMPARE(frame.frame(), after[i]);
        QCOMPARE(frame.captureArea(), after[i].translated(-33, 0));
        const QSize size = frame.frame().size();
        QVERIFY((frame.grips() - QRegion(0, 0, size.width(), size.height())).isEmpty());
    }
}

// The include below has to stay: a Q_OBJECT class declared in a .cpp gets its meta-object code,
// through which Qt Test finds the slots, from that .moc.
QTEST_MAIN(tst_GridRectangle)
#include "tst_GridRectangle.moc"
