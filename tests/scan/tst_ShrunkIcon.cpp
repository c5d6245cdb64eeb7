// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ShrunkIcon.h"

#include <QtTest>

// A whole icon shrunk to the page's pixels.
class tst_ShrunkIcon : public QObject {
    Q_OBJECT
private slots:
    void shrunkIcon_data();
    void shrunkIcon();
};

void tst_ShrunkIcon::shrunkIcon_data() {
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QList<int>>("block"); // the block's red values, rows outer
    QTest::addColumn<int>("red");          // the shrunk pixel's
    QTest::newRow("2: a quarter rounds down") << 2 << QList<int>{0, 0, 0, 1} << 0;
    QTest::newRow("2: a half rounds up") << 2 << QList<int>{0, 0, 1, 1} << 1;
    QTest::newRow("2: the mean") << 2 << QList<int>{10, 20, 30, 41} << 25;
    QTest::newRow("3: nine values") << 3 << QList<int>{0, 0, 0, 0, 0, 0, 0, 4, 1} << 1;
    QTest::newRow("3: four ninths round down") << 3 << QList<int>{0, 0, 0, 0, 0, 1, 1, 1, 1} << 0;
}

// Each pixel of the shrunk whole icon is its block's rounded mean; any other size is refused.
void tst_ShrunkIcon::shrunkIcon() {
    QFETCH(int, ratio);
    QFETCH(QList<int>, block);
    QFETCH(int, red);
    QImage whole(16 * ratio, 16 * ratio, QImage::Format_RGB32);
    whole.fill(qRgb(200, 100, 50));
    for (int k = 0; k < block.size(); ++k) // the block of pixel (3, 5)
        whole.setPixel(3 * ratio + k % ratio, 5 * ratio + k / ratio, qRgb(block[k], 100, 50));
    const QImage shrunk = ::shrunkIcon(whole, ratio);
    QCOMPARE(shrunk.size(), QSize(16, 16));
    QCOMPARE(shrunk.pixel(3, 5), qRgb(red, 100, 50));
    QCOMPARE(shrunk.pixel(4, 5), qRgb(200, 100, 50));
    QVERIFY(::shrunkIcon(whole.copy(0, 0, 16 * ratio - 1, 16 * ratio), ratio).isNull());
}

QTEST_GUILESS_MAIN(tst_ShrunkIcon)
#include "tst_ShrunkIcon.moc"
