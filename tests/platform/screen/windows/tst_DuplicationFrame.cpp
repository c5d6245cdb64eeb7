// SPDX-License-Identifier: GPL-3.0-or-later
// What one duplicated desktop frame changed (behind a fake of the duplication's rectangles),
// on turned monitors too, and which areas the duplicated monitors cover.
#include "platform/screen/windows/DuplicationFrame.h"

#include <QtTest>

// Lets the rotation be a column type in turned_data(). It has to stand at global scope, ahead of
// the first use there.
Q_DECLARE_METATYPE(MonitorRotation)

namespace {

// Stands in for the system's frame. By default every read succeeds and gives no rectangles, so a
// test sets only what it is about.
class FakeFrame : public FrameMetadata {
public:
    bool rectangles = true;
    bool movesRead = true;
    bool dirtyRead = true;
    std::vector<DuplicationMove> movesGiven;
    std::vector<QRect> dirtyGiven;

    bool hasRectangles() const override { return rectangles; }
    bool moves(std::vector<DuplicationMove>& into) override {
        into = movesGiven;
        return movesRead;
    }
    // The list is filled even when the read is reported as failed, so the "dirty unreadable" row
    // also proves that rectangles from a failed read are not used.
    bool dirty(std::vector<QRect>& into) override {
        into = dirtyGiven;
        return dirtyRead;
    }
};

} // namespace

class tst_DuplicationFrame : public QObject {
    Q_OBJECT
private slots:
    void changedIn_data();
    void changedIn();
    void turned_data();
    void turned();
    void duplicatesArea_data();
    void duplicatesArea();
};

void tst_DuplicationFrame::changedIn_data() {
    QTest::addColumn<bool>("rectangles");
    QTest::addColumn<bool>("movesRead");
    QTest::addColumn<bool>("dirtyRead");
    QTest::addColumn<QList<QRect>>("dirty");
    QTest::addColumn<QRect>("movedTo"); // a move of what lay at (250, 180), where not empty
    QTest::addColumn<QRegion>("changed");
    const QRect whole(0, 0, 1920, 1080);
    QTest::newRow("drawn into") << true << true << true
                                << QList<QRect>{{10, 20, 30, 40}, {100, 100, 5, 5}} << QRect()
                                << (QRegion(10, 20, 30, 40) + QRegion(100, 100, 5, 5));
    // A move gives only the old top left corner; the old area takes its size from the new one.
    // Here that is 400 x 300 at (250, 180), and both areas count as changed.
    QTest::newRow("a moved window: old place and new")
        << true << true << true << QList<QRect>{} << QRect(300, 200, 400, 300)
        << (QRegion(300, 200, 400, 300) + QRegion(250, 180, 400, 300));
    QTest::newRow("no rectangles: all of it")
        << false << true << true << QList<QRect>{} << QRect() << QRegion(whole);
    // The dirty rectangle is readable here, but with the moves unknown it cannot be taken as the
    // full change.
    QTest::newRow("moves unreadable: all of it")
        << true << false << true << QList<QRect>{{1, 1, 1, 1}} << QRect() << QRegion(whole);
    QTest::newRow("dirty unreadable: all of it")
        << true << true << false << QList<QRect>{{1, 1, 1, 1}} << QRect() << QRegion(whole);
    // The rectangle reaches to 1950 x 1120; cut off at 1920 x 1080, 20 columns and 10 rows of it
    // remain.
    QTest::newRow("kept on the monitor")
        << true << true << true << QList<QRect>{{1900, 1070, 50, 50}} << QRect()
        << QRegion(1900, 1070, 20, 10);
}

void tst_DuplicationFrame::changedIn() {
    QFETCH(bool, rectangles);
    QFETCH(bool, movesRead);
    QFETCH(bool, dirtyRead);
    QFETCH(QList<QRect>, dirty);
    QFETCH(QRect, movedTo);
    QFETCH(QRegion, changed);
    FakeFrame frame;
    frame.rectangles = rectangles;
    frame.movesRead = movesRead;
    frame.dirtyRead = dirtyRead;
    frame.dirtyGiven.assign(dirty.begin(), dirty.end());
    // Rows without a move leave movedTo empty, and the frame then reports no moves.
    if (!movedTo.isEmpty())
        frame.movesGiven.push_back({QPoint(250, 180), movedTo});
    // The leading :: is needed: inside the class the plain name means the test slot, which hides
    // the function under test.
    QCOMPARE(::changedIn(frame, QSize(1920, 1080), MonitorRotation::Identity), changed);
}

// A monitor 1920 x 1080 turned: its desktop image is 1080 x 1920 (unturned) for 90 and 270.
// The image's corners land on the desktop's, a change in a corner of the image in the
// corner the turn brings it to, and no frame reports the whole monitor (it used to).
void tst_DuplicationFrame::turned_data() {
    QTest::addColumn<MonitorRotation>("rotation");
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QRect>("image");
    QTest::addColumn<QRect>("onDesktop");
    const QSize landscape(1920, 1080), portrait(1080, 1920);
    QTest::newRow("unturned") << MonitorRotation::Identity << landscape << QRect(10, 20, 30, 40)
                              << QRect(10, 20, 30, 40);
    QTest::newRow("90: whole") << MonitorRotation::Rotate90 << landscape
                               << QRect(QPoint(0, 0), portrait) << QRect(QPoint(0, 0), landscape);
    // The corner rectangles are 10 x 20, not square, so a missed swap of width and height shows.
    // At 90 the image's top goes to the desktop's right edge: x = 1920 - 0 - 20 = 1900, y = 0,
    // size 20 x 10.
    QTest::newRow("90: image's top left")
        << MonitorRotation::Rotate90 << landscape << QRect(0, 0, 10, 20) << QRect(1900, 0, 20, 10);
    QTest::newRow("180: whole") << MonitorRotation::Rotate180 << landscape
                                << QRect(QPoint(0, 0), landscape) << QRect(QPoint(0, 0), landscape);
    // Both axes are mirrored and the size is kept: x = 1920 - 0 - 10 = 1910, y = 1080 - 0 - 20 =
    // 1060.
    QTest::newRow("180: image's top left") << MonitorRotation::Rotate180 << landscape
                                           << QRect(0, 0, 10, 20) << QRect(1910, 1060, 10, 20);
    QTest::newRow("270: whole") << MonitorRotation::Rotate270 << landscape
                                << QRect(QPoint(0, 0), portrait) << QRect(QPoint(0, 0), landscape);
    // The image's left edge goes to the desktop's bottom: x = 0, y = 1080 - 0 - 10 = 1070, size 20
    // x 10.
    QTest::newRow("270: image's top left")
        << MonitorRotation::Rotate270 << landscape << QRect(0, 0, 10, 20) << QRect(0, 1070, 20, 10);
}

void tst_DuplicationFrame::turned() {
    QFETCH(MonitorRotation, rotation);
    QFETCH(QSize, desktop);
    QFETCH(QRect, image);
    QFETCH(QRect, onDesktop);
    // The mapping is checked by itself first, then through a frame with the same rectangle as its
    // one change, so a failure shows which of the two steps went wrong.
    QCOMPARE(toDesktop(image, desktop, rotation), onDesktop);
    FakeFrame frame;
    frame.dirtyGiven = {image};
    QCOMPARE(::changedIn(frame, desktop, rotation), QRegion(onDesktop));
}

void tst_DuplicationFrame::duplicatesArea_data() {
    QTest::addColumn<QRegion>("duplicated");
    QTest::addColumn<QRegion>("monitors");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("duplicates");
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 2560, 1440);
    const QRegion both = QRegion(left) + QRegion(right);
    // Windows places a maximised window's frame 8 pixels past its monitor on every side.
    const QRect maximised(-8, -8, 1936, 1096);
    // The 8 pixels past the monitor lie on no monitor at all, so they do not count against it.
    QTest::newRow("maximised, one monitor") << QRegion(left) << QRegion(left) << maximised << true;
    QTest::newRow("maximised, its monitor not duplicated")
        << QRegion() << QRegion(left) << maximised << false;
    QTest::newRow("within a duplicated monitor")
        << QRegion(left) << both << QRect(100, 100, 300, 200) << true;
    // The area spans columns 1800 to 2099; those from 1920 on lie on the right monitor, which is
    // not duplicated, and one such part is enough for a no.
    QTest::newRow("over onto a monitor not duplicated")
        << QRegion(left) << both << QRect(1800, 100, 300, 200) << false;
    QTest::newRow("over two duplicated monitors")
        << both << both << QRect(1800, 100, 300, 200) << true;
    // The frame ends at column -8 + 1936 - 1 = 1927, so columns 1920 to 1927 lie on the right
    // monitor. Unlike the one-monitor row, the overhang now falls on a real monitor and counts.
    QTest::newRow("maximised on the left, its edge on the right one not duplicated")
        << QRegion(left) << both << maximised << false;
}

void tst_DuplicationFrame::duplicatesArea() {
    QFETCH(QRegion, duplicated);
    QFETCH(QRegion, monitors);
    QFETCH(QRect, area);
    QFETCH(bool, duplicates);
    QCOMPARE(::duplicatesArea(duplicated, monitors, area), duplicates);
}

// Runs without an application object, which is enough for arithmetic on rectangles and regions; a
// test that needs an event loop or widgets would need another main macro.
QTEST_APPLESS_MAIN(tst_DuplicationFrame)
#include "tst_DuplicationFrame.moc"
