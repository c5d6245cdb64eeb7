// SPDX-License-Identifier: GPL-3.0-or-later
// The bands a repaint of many rectangles is sent as: every pixel of the rectangles covered,
// nothing beyond their bounds, a valid region as they are, rectangles near each other along a
// band joined and those far apart not.
#include "app/RepaintBands.h"

#include <QtTest>
#include <random>
#include <vector>

using Rects = std::vector<QRect>;
Q_DECLARE_METATYPE(Rects)

class tst_RepaintBands : public QObject {
    Q_OBJECT
private slots:
    void bandsCoverTheRectangles_data();
    void bandsCoverTheRectangles();
    void manyCirclesMakeAValidRegion();
};

namespace {

QRegion unionOf(const Rects& rects) {
    QRegion region;
    for (const QRect& rect : rects)
        region += rect;
    return region;
}

qint64 areaOf(const Rects& rects) {
    qint64 area = 0;
    for (const QRect& rect : rects)
        area += qint64(rect.width()) * rect.height();
    return area;
}

// Every pixel of `rects` covered, within their bounds, no two bands overlapping, and a region
// set from them as they are holds just their pixels.
void checkBands(const Rects& rects, const Rects& bands) {
    const QRegion covered = unionOf(bands);
    QCOMPARE(unionOf(rects) - covered, QRegion());
    QVERIFY(unionOf(rects).boundingRect().contains(covered.boundingRect()) || rects.empty());
    QCOMPARE(
        areaOf(bands), qint64(0) + [&] {
            qint64 area = 0;
            for (const QRect& rect : covered)
                area += qint64(rect.width()) * rect.height();
            return area;
        }());
    for (size_t a = 1; a < bands.size(); ++a) {
        const QRect& before = bands[a - 1];
        const QRect& band = bands[a];
        QVERIFY(band.top() > before.top() ||
                (band.top() == before.top() && band.height() == before.height() &&
                 band.left() > before.right() + 1));
    }
    QCOMPARE(bandedRegion(bands), covered);
}

} // namespace

void tst_RepaintBands::bandsCoverTheRectangles_data() {
    QTest::addColumn<Rects>("rects");
    QTest::addColumn<int>("joinGap");
    QTest::addColumn<Rects>("bands");
    QTest::newRow("none") << Rects{} << 512 << Rects{};
    QTest::newRow("one") << Rects{QRect(10, 20, 30, 40)} << 512 << Rects{QRect(10, 20, 30, 40)};
    QTest::newRow("the same one twice")
        << Rects{QRect(10, 20, 30, 40), QRect(10, 20, 30, 40)} << 0 << Rects{QRect(10, 20, 30, 40)};
    QTest::newRow("side by side, near: one")
        << Rects{QRect(0, 0, 10, 10), QRect(19, 0, 10, 10)} << 10 << Rects{QRect(0, 0, 29, 10)};
    QTest::newRow("side by side, at the gap: two")
        << Rects{QRect(0, 0, 10, 10), QRect(20, 0, 10, 10)} << 10
        << Rects{QRect(0, 0, 10, 10), QRect(20, 0, 10, 10)};
    QTest::newRow("touching: one whatever the gap")
        << Rects{QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)} << 0 << Rects{QRect(0, 0, 20, 10)};
    QTest::newRow("overlapping, one lower: three bands")
        << Rects{QRect(0, 0, 10, 10), QRect(5, 5, 10, 10)} << 512
        << Rects{QRect(0, 0, 10, 5), QRect(0, 5, 15, 5), QRect(5, 10, 10, 5)};
    QTest::newRow("far apart, one lower: apart along the shared rows")
        << Rects{QRect(0, 0, 10, 10), QRect(100, 5, 10, 10)} << 50
        << Rects{QRect(0, 0, 10, 5), QRect(0, 5, 10, 5), QRect(100, 5, 10, 5),
                 QRect(100, 10, 10, 5)};
    QTest::newRow("one under the other, apart")
        << Rects{QRect(0, 0, 10, 10), QRect(0, 20, 10, 10)} << 512
        << Rects{QRect(0, 0, 10, 10), QRect(0, 20, 10, 10)};
    QTest::newRow("one under the other, touching: one band")
        << Rects{QRect(0, 0, 10, 10), QRect(0, 10, 10, 10)} << 512 << Rects{QRect(0, 0, 10, 20)};
    QTest::newRow("an empty one is none")
        << Rects{QRect(0, 0, 10, 10), QRect(50, 50, 0, 0)} << 512 << Rects{QRect(0, 0, 10, 10)};
}

void tst_RepaintBands::bandsCoverTheRectangles() {
    QFETCH(Rects, rects);
    QFETCH(int, joinGap);
    QFETCH(Rects, bands);
    const Rects made = repaintBands(rects, joinGap);
    QCOMPARE(made, bands);
    checkBands(rects, made);
}

// A scan's circles at random over a view, at gaps from none to the view's width: always a
// valid region covering them, with fewer rectangles the wider the gap.
void tst_RepaintBands::manyCirclesMakeAValidRegion() {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> x(-60, 1920), y(-60, 1080);
    Rects circles;
    for (int k = 0; k < 240; ++k)
        circles.push_back(QRect(x(random), y(random), 110, 110) & QRect(0, 0, 1920, 1080));
    size_t last = 0;
    for (const int gap : {0, 16, 128, 512, 4000}) {
        const Rects bands = repaintBands(circles, gap);
        checkBands(circles, bands);
        QVERIFY(last == 0 || bands.size() <= last);
        last = bands.size();
    }
    QVERIFY(last < repaintBands(circles, 0).size());
}

QTEST_MAIN(tst_RepaintBands)
#include "tst_RepaintBands.moc"
