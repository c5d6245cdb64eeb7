// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CapturePlan.h"

#include <QtTest>

// Checks the capture geometry as plain arithmetic: each data row gives a window state and
// rectangles, and the test compares the bitmap size and source rectangle planned for them.
class tst_CapturePlan : public QObject {
    Q_OBJECT
private slots:
    void plans_data();
    void plans();
};

void tst_CapturePlan::plans_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QRect>("view");    // view on the screen, or the screen when maximised
    QTest::addColumn<QPoint>("origin"); // view origin when maximised
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<QRect>("source");

    // The source is one pixel narrower and lower than the bitmap: 819 x 545 gives 818 x 544.
    QTest::newRow("view 819 x 545 at (141, 78)") << false << QRect(141, 78, 819, 545) << QPoint()
                                                 << QSize(819, 545) << QRect(141, 78, 818, 544);
    // One pixel less leaves an empty source, yet its corner must still be (5, 5), since QRect
    // compares coordinates even when empty.
    QTest::newRow("one pixel view")
        << false << QRect(5, 5, 1, 1) << QPoint() << QSize(1, 1) << QRect(5, 5, 0, 0);
    QTest::newRow("view partly off the screen") << false << QRect(-20, -10, 100, 50) << QPoint()
                                                << QSize(100, 50) << QRect(-20, -10, 99, 49);
    // The source runs from the origin to the screen's far edges, 1920 - 33 = 1887 by 1080 - 20 =
    // 1060, while the bitmap keeps the full screen size.
    QTest::newRow("maximised on 1920 x 1080 at (33, 20)")
        << true << QRect(0, 0, 1920, 1080) << QPoint(33, 20) << QSize(1920, 1080)
        << QRect(33, 20, 1887, 1060);
    QTest::newRow("maximised below a top panel") << true << QRect(0, 0, 1280, 800) << QPoint(33, 47)
                                                 << QSize(1280, 800) << QRect(33, 47, 1247, 753);
}

void tst_CapturePlan::plans() {
    QFETCH(bool, maximized);
    QFETCH(QRect, view);
    QFETCH(QPoint, origin);
    QFETCH(QSize, bitmap);
    QFETCH(QRect, source);

    // The origin counts only when maximised; the other rows leave it at (0, 0).
    const CapturePlan plan = maximized ? planMaximizedCapture(view, origin) : planViewCapture(view);
    QCOMPARE(plan.bitmapSize, bitmap);
    QCOMPARE(plan.source, source);
}

QTEST_GUILESS_MAIN(tst_CapturePlan)
#include "tst_CapturePlan.moc"
