// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the capture view in a shot of the whole screen by its locator strips, and taking
// the view's pixels out of a shot at output scale 1 and 2.
#include "platform/screen/portal/ViewLocator.h"
#include "support/MapFixture.h"

#include <QPainter>
#include <QtTest>

namespace {

const QSize ViewSize(300, 200);

// A view of `size` as a compositor shows it at `scale`: the strips on a plain face.
QImage shownView(const QSize& size, double scale) {
    QImage view(size, QImage::Format_RGB32);
    view.fill(qRgb(240, 240, 240));
    QPainter painter(&view);
    paintLocatorStrips(painter, size);
    painter.end();
    const QSize shown(qRound(size.width() * scale), qRound(size.height() * scale));
    return view.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage shotWith(const QList<QPoint>& views, double scale) {
    QImage shot = makeNoise(1200, 900, 6, 3);
    QPainter painter(&shot);
    for (const QPoint& at : views)
        painter.drawImage(at, shownView(ViewSize, scale));
    return shot;
}

} // namespace

class tst_ViewLocator : public QObject {
    Q_OBJECT
private slots:
    void findsTheView_data();
    void findsTheView();
    void codesAreUnlikeMaps();
    void samplesWindowPixels();
};

void tst_ViewLocator::findsTheView_data() {
    QTest::addColumn<QList<QPoint>>("views");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("expected"); // null: not found

    QTest::newRow("scale 1") << QList<QPoint>{{150, 80}} << 1.0 << QRect(150, 80, 300, 200);
    QTest::newRow("scale 2") << QList<QPoint>{{151, 81}} << 2.0 << QRect(151, 81, 600, 400);
    QTest::newRow("scale 3") << QList<QPoint>{{0, 0}} << 3.0 << QRect(0, 0, 900, 600);
    QTest::newRow("bottom off the shot: right strip only")
        << QList<QPoint>{{700, 800}} << 1.0 << QRect(700, 800, 300, 200);
    QTest::newRow("left off the shot: right strip only")
        << QList<QPoint>{{-100, 300}} << 1.0 << QRect(-100, 300, 300, 200);
    QTest::newRow("top and right off the shot: bottom strip only")
        << QList<QPoint>{{1000, -50}} << 1.0 << QRect(1000, -50, 300, 200);
    QTest::newRow("both strips off the shot") << QList<QPoint>{{1000, 800}} << 1.0 << QRect();
    QTest::newRow("fractional scale") << QList<QPoint>{{100, 100}} << 1.5 << QRect();
    QTest::newRow("no view") << QList<QPoint>{} << 1.0 << QRect();
    // The top-most bottom strip is the first view's (its right strip lies off the shot), the
    // only right strip the second's: they disagree.
    QTest::newRow("two views") << QList<QPoint>{{1000, 100}, {100, 500}} << 1.0 << QRect();
}

void tst_ViewLocator::findsTheView() {
    QFETCH(QList<QPoint>, views);
    QFETCH(double, scale);
    QFETCH(QRect, expected);
    const QImage shot = shotWith(views, scale);
    const auto found = findViewInShot(shot, ViewSize);
    if (expected.isNull()) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->area, expected);
    QCOMPARE(found->scale, qRound(scale));
    QVERIFY(showsLocatorStrips(shot));
}

// The codes are runs of different, saturated colours: no two neighbours alike, no grey, the
// two codes unlike each other; a map with the strips' colours scattered over it holds neither.
void tst_ViewLocator::codesAreUnlikeMaps() {
    QSet<QRgb> colours;
    for (const LocatorCode* code : {&bottomLocatorCode(), &rightLocatorCode()})
        for (const QRgb colour : *code) {
            QVERIFY(qAlpha(colour) == 255);
            QVERIFY(QColor(colour).hsvSaturation() > 60);
            colours.insert(colour);
        }
    QCOMPARE(colours.size(), 2 * LocatorCells);

    QImage scattered(800, 600, QImage::Format_RGB32);
    const QList<QRgb> all(colours.begin(), colours.end());
    for (int y = 0; y < scattered.height(); ++y)
        for (int x = 0; x < scattered.width(); ++x)
            scattered.setPixel(x, y, all.at((x * 7 + y * 13) % all.size()));
    QVERIFY(!showsLocatorStrips(scattered));
    QVERIFY(!findViewInShot(scattered, ViewSize));
}

void tst_ViewLocator::samplesWindowPixels() {
    // A shot at scale 2 of a window whose pixel (x, y) has the colour (x, y, 7).
    QImage shot(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            shot.setPixel(x, y, qRgb(x / 2, y / 2, x % 2 + y % 2 == 0 ? 7 : 99));
    const QImage grab = sampleWindowPixels(shot, QRect(190, 140, 20, 20), 2);
    QCOMPARE(grab.size(), QSize(20, 20));
    QCOMPARE(grab.format(), QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const QRgb expected =
                x < 10 && y < 10 ? qRgb(190 + x, 140 + y, 7) : qRgb(255, 255, 255);
            QCOMPARE(grab.pixel(x, y), expected);
        }
    const QImage plain = sampleWindowPixels(shot, QRect(-2, -2, 6, 6), 1);
    QCOMPARE(plain.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(plain.pixel(3, 3), shot.pixel(1, 1));
}

QTEST_MAIN(tst_ViewLocator)
#include "tst_ViewLocator.moc"
