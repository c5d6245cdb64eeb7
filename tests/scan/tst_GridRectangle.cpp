#include "support/FormControls.h"
#include "support/FormFixture.h"

#include <QtTest>

class tst_GridRectangle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cursorZones_data();
    void cursorZones();
    void dragOver_data();
    void dragOver();
    void mouseDrag();

private:
    std::unique_ptr<FormFixture> f;
    TForm2* form = nullptr;
};

void tst_GridRectangle::init() {
    f = std::make_unique<FormFixture>();
    form = &f->start();
    ui(form).sbGrid->click();
}

void tst_GridRectangle::cleanup() {
    f.reset();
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
    form->Shape1MouseMove(at.x(), at.y());
    QCOMPARE(form->gridRectangle().lastPointer().x(), at.x());
    QCOMPARE(form->gridRectangle().lastPointer().y(), at.y());
    QCOMPARE(int(ui(form).Shape1->cursor().shape()), cursor);
    QCOMPARE(int(ui(form).Shape1->dragCursor()), cursor);
}

void tst_GridRectangle::dragOver_data() {
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QList<QPoint>>("overs");
    QTest::addColumn<QList<QRect>>("after"); // geometry after each drag-over

    const QRect start(152, 38, 353, 299);
    QTest::newRow("move keeps the grab point under the pointer")
        << QPoint(100, 100) << QList<QPoint>{{100, 100}, {110, 95}, {100, 100}, {100, 100}}
        << QList<QRect>{start, {162, 33, 353, 299}, {162, 33, 353, 299}, {162, 33, 353, 299}};
    QTest::newRow("resize: the first drag-over only records")
        << QPoint(340, 100) << QList<QPoint>{{340, 100}, {350, 110}, {330, 100}}
        << QList<QRect>{start, {152, 38, 400, 309}, {152, 38, 380, 299}};
    QTest::newRow("resize shrinks with the pointer, not below the band")
        << QPoint(320, 280) << QList<QPoint>{{320, 280}, {300, 260}, {200, 150}}
        << QList<QRect>{start, {152, 38, 350, 310}, {152, 38, 250, 200}};
    QTest::newRow("resize: a drag-over at X 0 records 0 and skips the next")
        << QPoint(10, 270) << QList<QPoint>{{0, 270}, {10, 275}, {20, 280}}
        << QList<QRect>{start, start, {152, 38, 363, 330}};
    QTest::newRow("resize at the same place changes nothing")
        << QPoint(340, 290) << QList<QPoint>{{340, 290}, {340, 290}}
        << QList<QRect>{start, {152, 38, 390, 340}};
}

void tst_GridRectangle::dragOver() {
    QFETCH(QPoint, grab);
    QFETCH(QList<QPoint>, overs);
    QFETCH(QList<QRect>, after);
    form->Shape1MouseMove(grab.x(), grab.y());
    form->Shape1StartDrag();
    QCOMPARE(form->gridRectangle().lastDragOver().x(), 0);
    QCOMPARE(form->gridRectangle().grabPoint().x(), grab.x());
    for (qsizetype i = 0; i < overs.size(); ++i) {
        form->Shape1DragOver(overs[i].x(), overs[i].y());
        QCOMPARE(ui(form).Shape1->geometry(), after[i]);
        QCOMPARE(form->gridRectangle().lastDragOver().x(), overs[i].x());
    }
}

// Real mouse events: a press starts the drag at once, moves over the rectangle drag it.
namespace {

// A pointer move over `widget` with `buttons` held, delivered to it directly: QTest's moves
// go through the platform's cursor, which not every platform has.
void moveOver(QWidget* widget, const QPoint& at, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

void tst_GridRectangle::mouseDrag() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    Shape* shape = ui(form).Shape1;
    moveOver(shape, QPoint(100, 100));
    QCOMPARE(int(shape->cursor().shape()), int(Qt::SizeAllCursor));
    QTest::mousePress(shape, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(shape->dragging());
    moveOver(shape, QPoint(130, 120), Qt::LeftButton);
    QCOMPARE(shape->pos(), QPoint(182, 58));
    QCOMPARE(form->gridRectangle().lastPointer().x(),
             100); // no mouse-move handling during the drag
    QTest::mouseRelease(shape, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!shape->dragging());
}

QTEST_MAIN(tst_GridRectangle)
#include "tst_GridRectangle.moc"
