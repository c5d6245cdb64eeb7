// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleBarFinder.h"
#include "calibration/ScaleBarReading.h"
#include "calibration/ScaleLabel.h"
#include "calibration/TextReader.h"
#include "support/MapFixture.h"

#include <cmath>
#include <QFile>
#include <QPainter>
#include <QtTest>

namespace {

const QColor Grey(0x33, 0x33, 0x33); // a scale bar's lines and letters

// A light map ground to draw scale bars on.
QImage lightGround() {
    QImage image(500, 100, QImage::Format_RGB32);
    image.fill(QColor(0xf2, 0xef, 0xe9));
    return image;
}

} // namespace

// The boxes of scale bars found on real browser renderings of Leaflet, MapLibre GL and
// OpenLayers maps (cut by scripts/scalebar/cut-fixtures.sh: several latitudes and zooms,
// device scale 1 and 2, metric and imperial) and the line of a bar in Google Maps' style, and
// their labels read, where this build has a text engine; nothing found where there is no bar.
// The renderings include some of the scale bar corpus (scripts/scalebar/make-corpus.sh): boxes
// on a dark map style (leaflet-15, maplibre-16, maplibre-17), Google's white bar with a dark
// halo on satellite imagery (google-18, and google-21 and -22 at device scale 1 and 1.25,
// where the halo widens the blank in "1 km" and a letter's thin strokes are greyer than the
// line), and OpenLayers' scale bar of steps (olbar-19, -20).
// A bar whose box is easily misjudged is read right or not at all.
class tst_ScaleBarFinder : public QObject {
    Q_OBJECT
private slots:
    void renderings_data();
    void renderings();
    void drawnBoxes_data();
    void drawnBoxes();
    void drawnLines_data();
    void drawnLines();
    void nothingOnAMap();
    void neverWrong_data();
    void neverWrong();
    void darkHaloIsNoLine();
};

void tst_ScaleBarFinder::renderings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<double>>("lengths"); // device pixels, metric first
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<double>("metersPerPixel"); // Web Mercator's at the page's centre and zoom
    QFile cases(QStringLiteral(":/scalebar/cases.txt"));
    QVERIFY(cases.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!cases.atEnd()) {
        // "<file> <scale> <latitude> <zoom> 200 m=68;500 ft=52"
        const QString line = QString::fromUtf8(cases.readLine()).trimmed();
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() < 5)
            continue;
        const double scale = words[1].toDouble();
        const double latitude = words[2].toDouble(), zoom = words[3].toDouble();
        QList<double> lengths;
        QStringList labels;
        for (const QString& bar : line.section(QLatin1Char(' '), 4).split(QLatin1Char(';'))) {
            labels << bar.section(QLatin1Char('='), 0, 0);
            lengths << bar.section(QLatin1Char('='), 1).toDouble() * scale;
        }
        QVERIFY(!lengths.isEmpty());
        // MapLibre's zoom counts 512-pixel tiles, one level more than Leaflet's 256-pixel ones.
        const double tiles = words[0].startsWith(QLatin1String("maplibre")) ? 2 : 1;
        const double metersPerPixel =
            156543.03392 * std::cos(latitude * M_PI / 180) / std::pow(2.0, zoom) / tiles / scale;
        QTest::newRow(qPrintable(words[0])) << words[0] << lengths << labels << metersPerPixel;
    }
}

void tst_ScaleBarFinder::renderings() {
    QFETCH(QString, file);
    QFETCH(QList<double>, lengths);
    // A box's length to the device pixel: a fractional width (MapLibre's, ours in Google's
    // style) is drawn as one of the two whole lengths around it.
    const auto sameLength = [](int found, double width) { return std::abs(found - width) < 1; };
    QFETCH(QStringList, labels);
    QFETCH(double, metersPerPixel);
    const QImage shot(QStringLiteral(":/scalebar/") + file);
    QVERIFY(!shot.isNull());
    const QList<ScaleBarBox> boxes = findScaleBarBoxes(shot);
    QCOMPARE(boxes.size(), lengths.size());
    if (file.startsWith(QLatin1String("google"))) {
        // One line with its ticks up and its label at its left.
        QCOMPARE(boxes[0].form, ScaleBarBox::Form::Line);
        QVERIFY(sameLength(boxes[0].length, lengths[0]));
        QVERIFY(boxes[0].above);
        QVERIFY(boxes[0].label.right() < boxes[0].box.left());
    } else if (file.startsWith(QLatin1String("olbar"))) {
        // OpenLayers' bar: its steps as long as the label under its right end stands for.
        QCOMPARE(boxes[0].form, ScaleBarBox::Form::Steps);
        QCOMPARE(boxes[0].length, qRound(lengths[0]));
        QVERIFY(boxes[0].label.top() > boxes[0].box.bottom());
        QVERIFY(boxes[0].label.contains(boxes[0].box.right(), boxes[0].label.center().y()));
    } else if (file.startsWith(QLatin1String("openlayers"))) {
        // One box whose label stands for its inside, one CSS pixel in from each side.
        QCOMPARE(boxes[0].form, ScaleBarBox::Form::ContentBox);
        QVERIFY(sameLength(boxes[0].length, lengths[0]));
        QCOMPARE(boxes[0].box.width() - boxes[0].length,
                 file.endsWith(QLatin1String("-x2.png")) ? 4 : 2);
        QVERIFY(boxes[0].box.contains(boxes[0].label));
    } else {
        for (const ScaleBarBox& box : boxes) {
            QCOMPARE(box.form, ScaleBarBox::Form::Box);
            QVERIFY(box.box.contains(box.label));
        }
        if (lengths.size() == 1) {
            // One unit: one box standing on its base line.
            QVERIFY(sameLength(boxes[0].length, lengths[0]));
            QVERIFY(boxes[0].above);
        } else {
            // Both start at one left edge: Leaflet hangs the imperial box (below) on the metric
            // one's base line; MapLibre stacks its imperial control above the metric one.
            QCOMPARE(boxes[0].box.left(), boxes[1].box.left());
            const bool leaflet = file.startsWith(QLatin1String("leaflet"));
            const int metric = leaflet ? 0 : 1;
            QVERIFY(sameLength(boxes[metric].length, lengths[0]));
            QVERIFY(sameLength(boxes[1 - metric].length, lengths[1]));
            QCOMPARE(boxes[metric].above, true);
            QCOMPARE(boxes[1 - metric].above, !leaflet);
        }
    }

    static const std::unique_ptr<TextReader> reader = createTextReader({});
    if (!reader)
        QSKIP("this build has no text engine");
    if (!reader->failure().isEmpty())
        QSKIP(qPrintable(reader->failure()));
    // Metric first: MapLibre's metric box is the lower one.
    const bool stackedUp = file.startsWith(QLatin1String("maplibre"));
    for (int i = 0; i < lengths.size(); ++i) {
        const ScaleBarBox& box = boxes[stackedUp ? lengths.size() - 1 - i : i];
        const QString text = reader->readLine(labelPicture(shot, box));
        const std::optional<ScaleLabel> label = parseScaleLabel(text);
        QVERIFY2(label, qPrintable(QStringLiteral("read \"%1\"").arg(text)));
        QCOMPARE(label->text(), labels[i]);
    }
    // The bar's reading: both labels agree, the longer box gives the scale, and that is the
    // map's true scale within 2 %.
    const std::optional<ScaleReading> reading = readScaleBar(shot, *reader);
    QVERIFY(reading);
    const int longer = lengths.size() < 2 || lengths[0] >= lengths[1] ? 0 : 1;
    QCOMPARE(reading->label.text(), labels[longer]);
    QVERIFY(sameLength(reading->pixels, lengths[longer]));
    QVERIFY2(sameScale(reading->metersPerPixel(), metersPerPixel),
             qPrintable(QStringLiteral("%1 m/px read, %2 m/px true")
                            .arg(reading->metersPerPixel())
                            .arg(metersPerPixel)));
}

void tst_ScaleBarFinder::drawnBoxes_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("centred"); // the label centred in the box, else at its left
    QTest::addColumn<int>("found");    // the length found; 0 for none
    QTest::newRow("MapLibre-like, dark") << 120 << 2 << 14 << false << 120;
    QTest::newRow("shortest") << 30 << 2 << 14 << false << 30;
    QTest::newRow("too short") << 29 << 2 << 14 << false << 0;
    QTest::newRow("longest") << 400 << 3 << 20 << false << 400;
    QTest::newRow("too long") << 401 << 3 << 20 << false << 0;
    QTest::newRow("too low") << 100 << 2 << 7 << false << 0;
    QTest::newRow("lines too thick") << 100 << 7 << 30 << false << 0;
    // OpenLayers' scale line: thin borders and the label centred; it stands for the inside.
    QTest::newRow("thin, centred") << 113 << 1 << 14 << true << 111;
    QTest::newRow("thin, centred, inside too short") << 31 << 1 << 14 << true << 0;
    QTest::newRow("thin, label at the left") << 113 << 1 << 14 << false << 113;
    QTest::newRow("thick, centred") << 113 << 2 << 14 << true << 113;
}

// A box drawn on a light ground: found exactly when its size is likely, with the length its
// label stands for.
void tst_ScaleBarFinder::drawnBoxes() {
    QFETCH(int, length);
    QFETCH(int, line);
    QFETCH(int, height);
    QFETCH(bool, centred);
    QFETCH(int, found);
    QImage image = lightGround();
    QPainter p(&image);
    const int left = 20, base = 70;
    p.fillRect(left, base, length, line, Grey);
    p.fillRect(left, base - height, line, height, Grey);
    p.fillRect(left + length - line, base - height, line, height, Grey);
    p.setPen(Grey);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const QRect inside(left + line, base - height, length - 2 * line, height);
    p.drawText(centred ? inside : QRect(left + line + 4, base - height, 40, height),
               centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter, "100 m");
    p.end();
    const QList<ScaleBarBox> boxes = findScaleBarBoxes(image);
    QCOMPARE(boxes.size(), found ? 1 : 0);
    if (found) {
        QCOMPARE(boxes[0].length, found);
        QCOMPARE(boxes[0].form,
                 found < length ? ScaleBarBox::Form::ContentBox : ScaleBarBox::Form::Box);
        QCOMPARE(boxes[0].box, QRect(left, base - height, length, height + line));
    }
}

void tst_ScaleBarFinder::drawnLines_data() {
    QTest::addColumn<int>("tick");
    QTest::addColumn<int>("labelSide"); // -1 left, +1 right, 0 none
    QTest::addColumn<bool>("found");
    QTest::newRow("label left") << 4 << -1 << true;
    QTest::newRow("label right") << 4 << 1 << true;
    QTest::newRow("long ticks, label left") << 12 << -1 << true;
    QTest::newRow("no label") << 4 << 0 << false;
    QTest::newRow("ticks too short") << 2 << -1 << false;
}

// A line with ticks on a light ground: found with its label beside it, exactly when both are
// there.
void tst_ScaleBarFinder::drawnLines() {
    QFETCH(int, tick);
    QFETCH(int, labelSide);
    QFETCH(bool, found);
    QImage image = lightGround();
    QPainter p(&image);
    const int left = 120, base = 70, length = 150;
    p.fillRect(left, base, length, 2, Grey);
    p.fillRect(left, base - tick, 2, tick, Grey);
    p.fillRect(left + length - 2, base - tick, 2, tick, Grey);
    p.setPen(Grey);
    const QRect label = labelSide < 0 ? QRect(left - 60, base - 12, 56, 14)
                                      : QRect(left + length + 4, base - 12, 56, 14);
    if (labelSide != 0)
        p.drawText(label, (labelSide < 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   "200 m");
    p.end();
    const QList<ScaleBarBox> boxes = findScaleBarBoxes(image);
    QCOMPARE(boxes.size(), found ? 1 : 0);
    if (found) {
        QCOMPARE(boxes[0].form, ScaleBarBox::Form::Line);
        QCOMPARE(boxes[0].length, length);
        QCOMPARE(boxes[0].box, QRect(left, base - tick, length, tick + 2));
        QVERIFY(label.contains(boxes[0].label.adjusted(2, 2, -2, -2)));
    }
}

void tst_ScaleBarFinder::nothingOnAMap() {
    const MapFixture map = makeMap(1920, 1080, 60, 42);
    QCOMPARE(findScaleBarBoxes(map.picture).size(), 0);
    QCOMPARE(findScaleBarBoxes(QImage()).size(), 0);
}

void tst_ScaleBarFinder::neverWrong_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("labels");    // as drawn, metric first
    QTest::addColumn<QList<double>>("lengths"); // device pixels
    // MapLibre at device scale 2 over satellite imagery: its 100 m box, 102 px, could pass for
    // a box of thin borders (a content box of 94 px) where the imagery shows through.
    QTest::newRow("maplibre, satellite")
        << "maplibre-unsure-x2.png" << QStringList{"100 m", "500 ft"}
        << QList<double>{102.156, 155.688};
}

// Renderings where a box is easily misjudged: their reading, if any, is one of the labels
// drawn at its length within 1 %; never a wrong one.
void tst_ScaleBarFinder::neverWrong() {
    QFETCH(QString, file);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, lengths);
    const QImage shot(QStringLiteral(":/scalebar/") + file);
    QVERIFY(!shot.isNull());
    static const std::unique_ptr<TextReader> reader = createTextReader({});
    if (!reader)
        QSKIP("this build has no text engine");
    if (!reader->failure().isEmpty())
        QSKIP(qPrintable(reader->failure()));
    const std::optional<ScaleReading> reading = readScaleBar(shot, *reader);
    if (!reading)
        return;
    const qsizetype drawn = labels.indexOf(reading->label.text());
    QVERIFY2(drawn >= 0, qPrintable(reading->text()));
    QVERIFY2(std::abs(reading->pixels - lengths[drawn]) <= 0.01 * lengths[drawn],
             qPrintable(reading->text()));
}

// Google's white bar on satellite imagery at device scale 1.25 (20 m over 52.4 px): the dark
// halo along the inside of its line and ticks is a dark grey line with ticks too, 48 px long,
// with imagery beyond them. The bar is the white line.
void tst_ScaleBarFinder::darkHaloIsNoLine() {
    const QImage shot(QStringLiteral(":/scalebar/google-halo-unsure-x1.25.png"));
    QVERIFY(!shot.isNull());
    const QList<ScaleBarBox> boxes = findScaleBarBoxes(shot);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].form, ScaleBarBox::Form::Line);
    QCOMPARE(boxes[0].length, 52);
    QCOMPARE(qGray(boxes[0].colour), 255);
}

QTEST_MAIN(tst_ScaleBarFinder)
#include "tst_ScaleBarFinder.moc"
