// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CoveredMarkers.h"
#include "support/MapFixture.h"
#include "support/RecordingScanHost.h"

#include <QPainter>
#include <QtTest>

// Markers drawn over one another: the one beneath is judged by the part that shows.
class tst_CoveredMarkers : public QObject {
    Q_OBJECT
private slots:
    void visiblePartOfATemplate();
    void markerBeneath_data();
    void markerBeneath();
};

namespace {

QImage ground(int width, int height) {
    QImage map(width, height, QImage::Format_RGB32);
    map.fill(qRgb(236, 232, 224));
    return map;
}

// Scans all of `map` tolerantly with kind 0 in slot 1 and kind 1 in slot 2.
QList<RecordingScanHost::Hit> scanBoth(const QImage& map) {
    RecordingScanHost host;
    host.image = map;
    host.templates[0] = Bitmap(cacheIcon(0));
    host.templates[1] = Bitmap(cacheIcon(1));
    host.searched = {true, true, false};
    scanRegion({0, map.width() - 1, 0, map.height() - 1}, ScanOptions{4, false, false, 20}, host);
    return host.hits;
}

} // namespace

// The visible part keeps the pixels that show with their steady ones, its limit and contrast
// in their share; with no steady pixel it is no part.
void tst_CoveredMarkers::visiblePartOfATemplate() {
    const std::optional<PreparedTemplate> icon = prepareTemplate(cacheIcon(0), 4, 20);
    QVERIFY(icon);
    const size_t n = icon->pixels.size();
    const auto leftHalf = visiblePart(*icon, [&](size_t k) { return icon->pixels[k].i >= 8; });
    QVERIFY(leftHalf);
    QVERIFY(2 * leftHalf->pixels.size() >= n);
    QCOMPARE(leftHalf->limit,
             icon->limit * std::int64_t(leftHalf->pixels.size()) / std::int64_t(n));
    for (const int k : leftHalf->steady)
        QVERIFY(leftHalf->pixels[size_t(k)].i < 8);
    QVERIFY(!visiblePart(*icon, [&](size_t k) {
        return std::find(icon->steady.begin(), icon->steady.end(), int(k)) != icon->steady.end();
    }));
}

void tst_CoveredMarkers::markerBeneath_data() {
    QTest::addColumn<QPoint>("cover"); // where kind 1 is drawn over kind 0, from it
    QTest::addColumn<int>("beneathKind");
    QTest::addColumn<bool>("ringed");
    QTest::newRow("a third covered from the right") << QPoint(11, 0) << 0 << true;
    QTest::newRow("a quarter covered from below") << QPoint(2, 12) << 0 << true;
    QTest::newRow("a corner covered") << QPoint(9, 9) << 0 << true;
    QTest::newRow("most of it covered") << QPoint(3, 3) << 0 << false;
    QTest::newRow("one kind over itself") << QPoint(10, 2) << 1 << true;
}

// A marker partly covered by a found one gets its circle where half of it or more shows, and
// the marker on top keeps its own.
void tst_CoveredMarkers::markerBeneath() {
    QFETCH(QPoint, cover);
    QFETCH(int, beneathKind);
    QFETCH(bool, ringed);
    QImage map = ground(120, 80);
    const QPoint beneath(40, 30);
    {
        QPainter painter(&map);
        painter.drawImage(beneath, cacheIcon(beneathKind));
        painter.drawImage(beneath + cover, cacheIcon(1));
    }
    const QList<RecordingScanHost::Hit> hits = scanBoth(map);
    const Slot beneathSlot = beneathKind == 0 ? Slot::Icon1 : Slot::Icon2;
    QList<RecordingScanHost::Hit> expected{
        {Slot::Icon2, beneath.x() + cover.x(), beneath.y() + cover.y()}};
    if (ringed)
        expected.append({beneathSlot, beneath.x(), beneath.y()});
    QCOMPARE(hits.size(), expected.size());
    for (const auto& hit : expected)
        QVERIFY2(hits.contains(hit),
                 qPrintable(QStringLiteral("no hit at %1,%2").arg(hit.x).arg(hit.y)));
}

QTEST_GUILESS_MAIN(tst_CoveredMarkers)
#include "tst_CoveredMarkers.moc"
