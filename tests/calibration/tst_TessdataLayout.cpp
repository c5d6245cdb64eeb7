// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/TessdataLayout.h"

#include <cstring>
#include <QtEndian>
#include <QtTest>

namespace {

// A language data file of `count` parts at `offsets` (-1: left out), each part's bytes up to
// the next, `size` bytes in all; all byte-swapped where `swapped`.
QByteArray tessdata(quint32 count, const QList<qint64>& offsets, qint64 size,
                    bool swapped = false) {
    QByteArray data(size, 'x');
    const auto put = [&](qint64 at, auto value) {
        if (at + qint64(sizeof value) > data.size())
            return;
        value = swapped ? qToBigEndian(value) : qToLittleEndian(value);
        std::memcpy(data.data() + at, &value, sizeof value);
    };
    put(0, count);
    for (int i = 0; i < offsets.size(); ++i)
        put(4 + 8 * i, offsets[i]);
    return data;
}

} // namespace

// The table of parts of a language data file before Tesseract is given it: every table it
// would size a part by wrongly (backwards, past the file, a stray negative offset) is refused,
// and the tables of real files pass in either byte order.
class tst_TessdataLayout : public QObject {
    Q_OBJECT
private slots:
    void tables_data();
    void tables();
};

void tst_TessdataLayout::tables_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("sound");
    // Three parts, the middle one left out: the table ends at 4 + 3 * 8 = 28.
    QTest::newRow("sound") << tessdata(3, {28, -1, 40}, 50) << true;
    QTest::newRow("sound, byte-swapped") << tessdata(3, {28, -1, 40}, 50, true) << true;
    QTest::newRow("last part one byte") << tessdata(2, {20, 29}, 30) << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("count cut short") << QByteArray("\x03\x00", 2) << false;
    QTest::newRow("no parts") << tessdata(0, {}, 4) << false;
    QTest::newRow("every part left out") << tessdata(2, {-1, -1}, 20) << false;
    QTest::newRow("count over 1000") << tessdata(1001, {}, 9000) << false;
    QTest::newRow("table past the end") << tessdata(3, {28, -1, 40}, 27) << false;
    QTest::newRow("first part not after the table") << tessdata(3, {30, -1, 40}, 50) << false;
    QTest::newRow("parts backwards") << tessdata(3, {28, 40, 35}, 50) << false;
    QTest::newRow("part of no bytes") << tessdata(3, {28, 40, 40}, 50) << false;
    QTest::newRow("part at the end") << tessdata(2, {20, 30}, 30) << false;
    QTest::newRow("part a terabyte on") << tessdata(2, {20, qint64(1) << 40}, 30) << false;
    QTest::newRow("offset -2") << tessdata(3, {28, -2, 40}, 50) << false;
}

void tst_TessdataLayout::tables() {
    QFETCH(QByteArray, data);
    QFETCH(bool, sound);
    QCOMPARE(isSoundTessdataLayout(data), sound);
}

QTEST_APPLESS_MAIN(tst_TessdataLayout)
#include "tst_TessdataLayout.moc"
