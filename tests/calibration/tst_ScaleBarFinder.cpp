#include "calibration/ScaleBarFinder.h"
#include "calibration/ScaleBarReading.h"
#include "calibration/ScaleLabel.h"
#include "calibration/TextReader.h"
#include "support/MapFixture.h"

#include <QFile>
#include <QPainter>
#include <QtTest>

// The boxes of scale bars found on real browser renderings of a Leaflet map (cut by
// scripts/scalebar/cut-fixtures.sh: several latitudes and zooms, device scale 1 and 2, a
// metric box above an imperial one) and their labels read, where this build has a text
// engine; nothing found where there is no bar.
class tst_ScaleBarFinder : public QObject {
    Q_OBJECT
private slots:
    void leafletRenderings_data();
    void leafletRenderings();
    void drawnBoxes_data();
    void drawnBoxes();
    void nothingOnAMap();
};

void tst_ScaleBarFinder::leafletRenderings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("metric");   // device pixels
    QTest::addColumn<int>("imperial"); // device pixels
    QTest::addColumn<QStringList>("labels");
    QFile cases(QStringLiteral(":/scalebar/cases.txt"));
    QVERIFY(cases.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!cases.atEnd()) {
        // "<file> <scale> <latitude> <zoom> 200 m=68;500 ft=52"
        const QString line = QString::fromUtf8(cases.readLine()).trimmed();
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() < 5)
            continue;
        const int scale = words[1].toInt();
        const QStringList bars = line.section(QLatin1Char(' '), 4).split(QLatin1Char(';'));
        QCOMPARE(bars.size(), 2);
        const auto widthOf = [scale](const QString& bar) {
            return qRound(bar.section(QLatin1Char('='), 1).toDouble() * scale);
        };
        const QStringList labels{bars[0].section(QLatin1Char('='), 0, 0),
                                 bars[1].section(QLatin1Char('='), 0, 0)};
        QTest::newRow(qPrintable(words[0]))
            << words[0] << widthOf(bars[0]) << widthOf(bars[1]) << labels;
    }
}

void tst_ScaleBarFinder::leafletRenderings() {
    QFETCH(QString, file);
    QFETCH(int, metric);
    QFETCH(int, imperial);
    const QImage shot(QStringLiteral(":/scalebar/") + file);
    QVERIFY(!shot.isNull());
    const QList<ScaleBarBox> boxes = findScaleBarBoxes(shot);
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[0].above);
    QCOMPARE(boxes[0].length, metric);
    QVERIFY(!boxes[1].above);
    QCOMPARE(boxes[1].length, imperial);
    // Both hang on the one base line, the labels inside their boxes.
    QCOMPARE(boxes[0].box.left(), boxes[1].box.left());
    for (const ScaleBarBox& box : boxes)
        QVERIFY(box.box.contains(box.label));

    QFETCH(QStringList, labels);
    static const std::unique_ptr<TextReader> reader = createTextReader({});
    if (!reader)
        QSKIP("this build has no text engine");
    if (!reader->failure().isEmpty())
        QSKIP(qPrintable(reader->failure()));
    for (int i = 0; i < 2; ++i) {
        const QString text = reader->readLine(shot.copy(boxes[i].label));
        const std::optional<ScaleLabel> label = parseScaleLabel(text);
        QVERIFY2(label, qPrintable(QStringLiteral("read \"%1\"").arg(text)));
        QCOMPARE(label->text(), labels[i]);
    }
    // The bar's reading: both labels agree, and the longer box gives the scale.
    const std::optional<ScaleReading> reading = readScaleBar(shot, *reader);
    QVERIFY(reading);
    const int longer = metric >= imperial ? 0 : 1;
    QCOMPARE(reading->label.text(), labels[longer]);
    QCOMPARE(reading->pixels, std::max(metric, imperial));
}

void tst_ScaleBarFinder::drawnBoxes_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("found");
    QTest::newRow("MapLibre-like, dark") << 120 << 2 << 14 << true;
    QTest::newRow("shortest") << 30 << 2 << 14 << true;
    QTest::newRow("too short") << 29 << 2 << 14 << false;
    QTest::newRow("longest") << 400 << 3 << 20 << true;
    QTest::newRow("too long") << 401 << 3 << 20 << false;
    QTest::newRow("too low") << 100 << 2 << 7 << false;
    QTest::newRow("lines too thick") << 100 << 7 << 30 << false;
}

// A box drawn on a light ground: found exactly when its size is likely.
void tst_ScaleBarFinder::drawnBoxes() {
    QFETCH(int, length);
    QFETCH(int, line);
    QFETCH(int, height);
    QFETCH(bool, found);
    QImage image(500, 100, QImage::Format_RGB32);
    image.fill(QColor(0xf2, 0xef, 0xe9));
    QPainter p(&image);
    const QColor grey(0x33, 0x33, 0x33);
    const int left = 20, base = 70;
    p.fillRect(left, base, length, line, grey);
    p.fillRect(left, base - height, line, height, grey);
    p.fillRect(left + length - line, base - height, line, height, grey);
    p.setPen(grey);
    p.drawText(QRect(left + line + 4, base - height, 40, height), Qt::AlignCenter, "100 m");
    p.end();
    const QList<ScaleBarBox> boxes = findScaleBarBoxes(image);
    QCOMPARE(boxes.size(), found ? 1 : 0);
    if (found) {
        QCOMPARE(boxes[0].length, length);
        QCOMPARE(boxes[0].box, QRect(left, base - height, length, height + line));
    }
}

void tst_ScaleBarFinder::nothingOnAMap() {
    const MapFixture map = makeMap(1920, 1080, 60, 42);
    QCOMPARE(findScaleBarBoxes(map.picture).size(), 0);
    QCOMPARE(findScaleBarBoxes(QImage()).size(), 0);
}

QTEST_MAIN(tst_ScaleBarFinder)
#include "tst_ScaleBarFinder.moc"
