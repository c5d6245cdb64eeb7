// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/MapView.h"
#include "support/MapFixture.h"
#include "support/Owners.h"

#include <QtTest>

namespace {

// Fully opaque, as QImage::pixel() gives alpha 255 for a Format_RGB32 picture; without the ff the
// comparisons would fail.
constexpr QRgb Red = 0xffff0000;
// A zoom hit that puts the marker at client (680, 100).
constexpr int MarkerHitX = 680 - Owners::ViewLeft - 7 + 18, MarkerHitY = 100 - 7 + 18;

// The same 819 x 545 as the other captures here, so column 580 and the probed rows lie inside it.
QImage filled(QRgb colour) {
    QImage image(819, 545, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Every line alternates between two colours, pixel by pixel.
QImage alternating(QRgb a, QRgb b) {
    // Even columns get a and odd ones b, so a line read from an even column starts with a.
    QImage image(819, 545, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x % 2 ? b : a);
    return image;
}

} // namespace

class tst_MapView : public QObject {
    Q_OBJECT
private slots:
    void probeRows_data();
    void probeRows();
    void lineCounts_data();
    void lineCounts();
    void classification_data();
    void classification();
    void debugPaintGoesOnTheView();
    void firstTestWritesItsKeys();
    void sampleMapAndSatellite_data();
    void sampleMapAndSatellite();
};

// Each row gives a marker top in a capture 545 high, with the first line read and the distance
// between lines. The first line lies one step below the top: 100 + 8 = 108. The step shrinks as
// the marker nears the middle but is never less than 2 in these cases.
void tst_MapView::probeRows_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("step");
    QTest::newRow("top 100: step 8") << 100 << 108 << 8;
    QTest::newRow("top 250: step 1 raised to 2") << 250 << 252 << 2;
    QTest::newRow("lower half: step 2") << 400 << 402 << 2;
}

void tst_MapView::probeRows() {
    QFETCH(int, top);
    QFETCH(int, firstRow);
    QFETCH(int, step);
    const MapViewProbe probe = mapViewProbe(545, QRect(680, top, 36, 36));
    QCOMPARE(probe.x0, 580); // the marker's client column less 100, used as a capture column
    for (int i = 0; i < MapProbeLines; ++i)
        QCOMPARE(probe.rows[size_t(i)], firstRow + i * step);
}

void tst_MapView::lineCounts_data() {
    QTest::addColumn<QImage>("capture");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("changes");
    // A line is 50 pixels long, so alternating colours give 49 changes.
    QTest::newRow("one colour") << filled(qRgb(10, 200, 30)) << 100 << 0;
    QTest::newRow("two colours alternating")
        << alternating(qRgb(1, 2, 3), qRgb(4, 5, 6)) << 100 << 49;
    // Column 100 is even, so the line starts black and holds 25 steps from black to white and 24
    // back. The expected 24 matches the steps out of white: a change that starts from black is not
    // counted.
    QTest::newRow("black and white from black")
        << alternating(qRgb(0, 0, 0), qRgb(255, 255, 255)) << 100 << 24;
    // Columns -20 to -1 lie outside the capture and count as one colour of their own, which gives
    // a single change on entering at column 0.
    QTest::newRow("starting left of the capture") << filled(qRgb(10, 200, 30)) << -20 << 1;
}

void tst_MapView::lineCounts() {
    QFETCH(QImage, capture);
    QFETCH(int, x0);
    QFETCH(int, changes);
    // QImage shares pixels until one copy is written to, so marks drawn on the view would leave
    // the capture as it was.
    QImage view = capture;
    QCOMPARE(countColorChanges(capture, view, x0, 10, MapProbeLength, [] { return false; }),
             changes);
}

void tst_MapView::classification_data() {
    QTest::addColumn<QImage>("capture");
    QTest::addColumn<QByteArray>("threshold");
    QTest::addColumn<bool>("map");
    // 20 lines of 49 changes each.
    const QImage busy = alternating(qRgb(1, 2, 3), qRgb(4, 5, 6)); // 980 changes
    QTest::newRow("even: map") << filled(qRgb(9, 9, 9)) << QByteArray("500") << true;
    QTest::newRow("busy: satellite") << busy << QByteArray("500") << false;
    // A map needs a total below the threshold: 980 against 980 is satellite, against 981 map. With
    // threshold 0 even a total of 0 is not below it.
    QTest::newRow("total equal to the threshold: satellite") << busy << QByteArray("980") << false;
    QTest::newRow("threshold above the total: map") << busy << QByteArray("981") << true;
    QTest::newRow("threshold 0: always satellite")
        << filled(qRgb(9, 9, 9)) << QByteArray("0") << false;
}

void tst_MapView::classification() {
    QFETCH(QImage, capture);
    QFETCH(QByteArray, threshold);
    QFETCH(bool, map);
    // The settings are written with the owners, before the first classification reads them. The
    // key has to keep this spelling.
    Owners o("[settings]\r\nmapThreshhold=" + threshold + "\r\n");
    o.image.setGrab(capture);
    o.calibration.linkZoom(MarkerHitX, MarkerHitY);
    // Checked first, since the probed lines follow from the marker: top 100 gives rows from 108 in
    // steps of 8, and left 680 gives column 580.
    QCOMPARE(o.calibration.marker(), QRect(680, 100, 36, 36));
    QCOMPARE(o.calibration.isMapView(), map);
}

// The debug marks go on the view; the next classification still reads the grab.
void tst_MapView::debugPaintGoesOnTheView() {
    Owners o("[settings]\r\ndebug=1\r\n");
    o.image.setGrab(alternating(qRgb(1, 2, 3), qRgb(4, 5, 6)));
    o.calibration.linkZoom(MarkerHitX, MarkerHitY);
    QVERIFY(!o.calibration.isMapView()); // 980 changes, painted red as read
    QCOMPARE(o.image.view().pixel(580, 108), Red);
    // The far end of a line: column 629 is 580 + 49, and row 252 is 108 + 18 x 8, the last but one
    // of the 20 lines.
    QCOMPARE(o.image.view().pixel(629, 252), Red); // the last line has the total
    QVERIFY(o.image.grab().pixel(580, 108) != Red);
    // Had this pass read the painted view, its red lines would hold hardly any changes and the
    // answer would turn to map.
    QVERIFY(!o.calibration.isMapView());
}

void tst_MapView::firstTestWritesItsKeys() {
    Owners o;
    o.image.setGrab(filled(qRgb(9, 9, 9)));
    o.calibration.linkZoom(MarkerHitX, MarkerHitY);
    o.calibration.isMapView();
    // The defaults are appended at the end of the settings, debug before the threshold.
    QVERIFY(o.dir.readIni().endsWith("debug=0\r\nmapThreshhold=500\r\n"));
}

void tst_MapView::sampleMapAndSatellite_data() {
    QTest::addColumn<bool>("satellite");
    QTest::newRow("map view") << false;
    QTest::newRow("satellite view") << true;
}

// The sample pictures of the demo give both answers with the marker over their '+'.
void tst_MapView::sampleMapAndSatellite() {
    QFETCH(bool, satellite);
    const SampleMap sample = makeSampleMap(1280, 800, 40, 7, satellite, 7);
    Owners o;
    QStringList titles;
    connect(&o.calibration, &MapCalibration::titleChanged, this,
            [&](const QString& title) { titles << title; });
    const QPoint view(440, 60); // where the capture view lies on the screen
    o.image.setGrab(sample.map.picture.copy(QRect(view, QSize(819, 545))));
    // The plus is given in the whole picture's pixels, the link wants the capture's, so the view's
    // corner is taken off.
    o.calibration.linkZoom(sample.plus.x() - view.x(), sample.plus.y() - view.y());
    // Linking alone classifies the view and sends exactly one title; isMapView() is not called
    // here.
    QCOMPARE(titles, QStringList(satellite ? QStringLiteral("Ringwacht (satteliet)")
                                           : QStringLiteral("Ringwacht (kaart)")));
    // The scale starts at 200 m, so 400 can only have come from the link.
    QCOMPARE(o.scale.scaleMeters(), 400);
}

QTEST_MAIN(tst_MapView)
#include "tst_MapView.moc"
