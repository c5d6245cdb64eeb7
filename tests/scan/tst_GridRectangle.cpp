/*
 * Drives a GridRectangle with pointer positions and checks which zone they fall in and how a drag
 * then moves or resizes the frame. Positions are relative to the frame's own corner, so they shift
 * as the frame moves. A test row gets a fresh rectangle from init(), which also records its
 * signals. Order matters: pointerMoved() settles between moving and resizing, dragStarted() takes
 * the last pointer place as the grab point, and draggedOver() then changes the frame.
 */
#include "scan/GridRectangle.h"

#include <QtTest>

// The grid rectangle's move and resize rules, on its owner: the design's frame
// (152, 38, 353 x 299) with handle bands 50 wide.
class tst_GridRectangle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cursorZones_data();
    void cursorZones();
    void dragOver_data();
    void dragOver();
    void gripsWhileLive_data();
    void gripsWhileLive();

private:
    std::unique_ptr<GridRectangle> grid;
    QList<QRect> frames;
    QList<Qt::CursorShape> cursors;
};

void tst_GridRectangle::init() {
    grid = std::make_unique<GridRectangle>(QRect(152, 38, 353, 299), 33);
    grid->setGridHandle(50);
    // One test object serves all rows, so what an earlier row recorded has to go before this one
    // starts.
    frames.clear();
    cursors.clear();
    connect(grid.get(), &GridRectangle::frameChanged, this,
            [this](const QRect& frame) { frames << frame; });
    connect(grid.get(), &GridRectangle::cursorChanged, this,
            [this](Qt::CursorShape cursor) { cursors << cursor; });
}

void tst_GridRectangle::cleanup() {
    grid.reset();
}

void tst_GridRectangle::gripsWhileLive_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("grip");
    QTest::addColumn<bool>("resizes"); // what a drag from there does, where it is a grip
    QTest::newRow("top band") << QSize(353, 299) << QPoint(100, 5) << true << false;
    QTest::newRow("left band") << QSize(353, 299) << QPoint(11, 100) << true << false;
    QTest::newRow("right resize band") << QSize(353, 299) << QPoint(310, 100) << true << true;
    QTest::newRow("bottom resize band") << QSize(353, 299) << QPoint(100, 250) << true << true;
    // The point (11, 100) is still grip and (12, 12) is not, so the moving rim at the left and top
    // is 12 pixels wide.
    QTest::newRow("inside: the map's") << QSize(353, 299) << QPoint(12, 12) << false << false;
    QTest::newRow("inside, by the resize band")
        << QSize(353, 299) << QPoint(302, 248) << false << false;
    // With 60 pixels and a band of 50 the resize zone starts at 10, before the rim of 12 ends, so
    // no inside is left for the map.
    QTest::newRow("too small for an inside") << QSize(60, 60) << QPoint(15, 15) << true << true;
}

// While live the map takes what the frame lets through; the rim keeps moving and resizing it.
void tst_GridRectangle::gripsWhileLive() {
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(bool, grip);
    QFETCH(bool, resizes);
    // The size varies by row, so this test builds its own rectangle instead of using the one from
    // init().
    GridRectangle frame(QRect(QPoint(152, 38), size), 33);
    frame.setGridHandle(50);
    QCOMPARE(frame.grips().contains(at), grip);
    // The grips are in the frame's own coordinates, starting at 0, 0, and must not reach past its
    // size.
    QVERIFY(QRegion(0, 0, size.width(), size.height()).contains(frame.grips().boundingRect()));
    if (grip) {
        // Hovering is enough to choose the zone; resizing() tells it before a drag begins.
        frame.pointerMoved(at.x(), at.y());
        QCOMPARE(frame.resizing(), resizes);
    }
}

void tst_GridRectangle::cursorZones_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("cursor");
    // GridHandle 50 and 353 x 299: the move zone is X below 303 and Y below 249.
    QTest::newRow("middle") << QPoint(100, 100) << int(Qt::SizeAllCursor);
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
    // Comparing the whole list also proves that one move sends exactly one cursor signal.
    QCOMPARE(cursors, QList<Qt::CursorShape>{Qt::CursorShape(cursor)});
    QCOMPARE(grid->resizing(), cursor == Qt::SizeFDiagCursor);
}

void tst_GridRectangle::dragOver_data() {
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QList<QPoint>>("overs");
    QTest::addColumn<QList<QRect>>("after"); // geometry after each drag-over

    const QRect start(152, 38, 353, 299);
    // The second drag-over is 10 right and 5 up of the grab point, so the frame goes from (152,
    // 38) to (162, 33). It has then followed the pointer, and a drag-over at (100, 100) means no
    // further move.
    QTest::newRow("move keeps the grab point under the pointer")
        << QPoint(100, 100) << QList<QPoint>{{100, 100}, {110, 95}, {100, 100}, {100, 100}}
        << QList<QRect>{start, {162, 33, 353, 299}, {162, 33, 353, 299}, {162, 33, 353, 299}};
    // X was grabbed in its band, so the width is the pointer's X plus 50: 350 gives 400. Y was
    // not, so the height follows the pointer's travel: 110 - 100 adds 10 to 299.
    QTest::newRow("resize: the first drag-over only records")
        << QPoint(340, 100) << QList<QPoint>{{340, 100}, {350, 110}, {330, 100}}
        << QList<QRect>{start, {152, 38, 400, 309}, {152, 38, 380, 299}};
    QTest::newRow("resize shrinks with the pointer, not below the band")
        << QPoint(320, 280) << QList<QPoint>{{320, 280}, {300, 260}, {200, 150}}
        << QList<QRect>{start, {152, 38, 350, 310}, {152, 38, 250, 200}};
    // Here Y is the one in its band: 280 + 50 is 330, while X adds its travel of 10 to 353.
    QTest::newRow("resize: a drag-over at X 0 records 0 and skips the next")
        << QPoint(10, 270) << QList<QPoint>{{0, 270}, {10, 275}, {20, 280}}
        << QList<QRect>{start, start, {152, 38, 363, 330}};
    // A second drag-over at the grab point sizes the frame to 340 + 50 by 290 + 50, though the
    // pointer has not moved.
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
    // An X of 0 stands for no drag-over recorded yet, so a real drag-over at X 0 looks the same to
    // the next one.
    QCOMPARE(grid->lastDragOver().x(), 0);
    QCOMPARE(grid->grabPoint(), grab);
    for (qsizetype i = 0; i < overs.size(); ++i) {
        grid->draggedOver(overs[i].x(), overs[i].y());
        QCOMPARE(grid->frame(), after[i]);
        // The capture area keeps the frame's size and lies 33 to its left, the offset given to the
        // constructor in init().
        QCOMPARE(grid->captureArea(), after[i].translated(-33, 0));
        QCOMPARE(grid->lastDragOver().x(), overs[i].x());
    }
}

QTEST_MAIN(tst_GridRectangle)
#include "tst_GridRectangle.moc"
