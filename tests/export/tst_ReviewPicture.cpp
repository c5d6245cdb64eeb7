#include "export/ReviewPicture.h"

#include <QTemporaryDir>
#include <QtTest>

// The reviewer's picture: the scale bar's round length, new file names that never take an
// earlier picture's, and what the picture holds.
class tst_ReviewPicture : public QObject {
    Q_OBJECT
private slots:
    void scaleBarLength_data();
    void scaleBarLength();
    void fileNamesNeverClash();
    void pictureHoldsTheFacts();
};

void tst_ReviewPicture::scaleBarLength_data() {
    QTest::addColumn<double>("metersPerPixel");
    QTest::addColumn<int>("maxPixels");
    QTest::addColumn<double>("meters");
    QTest::newRow("3 m a pixel, 200 px") << 3.0 << 200 << 500.0;  // 600 m fit: 500
    QTest::newRow("0.5 m a pixel, 150 px") << 0.5 << 150 << 50.0; // 75 m fit: 50
    QTest::newRow("just 100 m") << 1.0 << 100 << 100.0;
    QTest::newRow("20 m a pixel, 120 px") << 20.0 << 120 << 2000.0;
    QTest::newRow("too small for 1 m") << 0.01 << 50 << 0.0;
    QTest::newRow("no scale") << 0.0 << 100 << 0.0;
}

void tst_ReviewPicture::scaleBarLength() {
    QFETCH(double, metersPerPixel);
    QFETCH(int, maxPixels);
    QFETCH(double, meters);
    QCOMPARE(scaleBarMeters(metersPerPixel, maxPixels), meters);
}

void tst_ReviewPicture::fileNamesNeverClash() {
    QTemporaryDir dir;
    const QDateTime when(QDate(2027, 1, 4), QTime(23, 5, 9));
    const QString first = reviewFileName(dir.path(), when);
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("Ringwacht 2027-01-04 23.05.09.png"));
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = reviewFileName(dir.path(), when);
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Ringwacht 2027-01-04 23.05.09 (2).png"));
    // A link to nothing holds the name too.
    QVERIFY(QFile::link(dir.filePath("nowhere"), second));
    QCOMPARE(QFileInfo(reviewFileName(dir.path(), when)).fileName(),
             QStringLiteral("Ringwacht 2027-01-04 23.05.09 (3).png"));
}

void tst_ReviewPicture::pictureHoldsTheFacts() {
    QImage part(400, 300, QImage::Format_RGB32);
    part.fill(qRgb(0xe8, 0xe4, 0xd8));
    ReviewFacts facts;
    facts.area = QRect(100, 50, 400, 300);
    facts.ownPoints = {QPoint(300, 200)};
    facts.roomMarked = true;
    facts.roomSpot = QPoint(450, 300);
    facts.roomText = QStringLiteral("meeste ruimte: 245 m");
    facts.metersPerPixel = 3;
    facts.scaleSource = QStringLiteral("schaalbalk 200 m");
    facts.when = QDateTime(QDate(2027, 1, 4), QTime(23, 5));
    const QImage picture = reviewPicture(part, facts);
    QCOMPARE(picture.width(), 400);
    QVERIFY(picture.height() > 300); // the strip under it
    // The own point's blue ring, 161 m (53.7 px) out, at its place in the part.
    const QRgb ring = picture.pixel(200 + 54, 150);
    QVERIFY2(qBlue(ring) > 150 && qRed(ring) < 100, qPrintable(QString::number(ring, 16)));
    // The most-room mark's green cross.
    const QRgb cross = picture.pixel(350, 250);
    QVERIFY2(qGreen(cross) > qRed(cross) + 50, qPrintable(QString::number(cross, 16)));
    // The strip holds ink (its scale bar and its words) on white.
    int ink = 0;
    for (int y = 300; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY(ink > 200);
    QCOMPARE(picture.pixel(0, 0), part.pixel(0, 0));
}

QTEST_MAIN(tst_ReviewPicture)
#include "tst_ReviewPicture.moc"
