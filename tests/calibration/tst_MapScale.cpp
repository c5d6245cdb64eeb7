#include "calibration/MapScale.h"
#include "support/Owners.h"

#include <QtTest>

// The map scale on its owner: the track bar's steps, a scale measured by hand, a scale bar's
// reading, what the label shows of each, and the radius it tells the circles.
class tst_MapScale : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scaleSteps();
    void measuredScale();
    void scaleBarScale();
    void radiusTold();

private:
    std::unique_ptr<Owners> o;
};

void tst_MapScale::init() {
    o = std::make_unique<Owners>();
}

void tst_MapScale::cleanup() {
    o.reset();
}

void tst_MapScale::scaleSteps() {
    QList<QPair<int, QString>> shown;
    connect(&o->scale, &MapScale::scaleShown, this,
            [&](int position, const QString& caption) { shown << qMakePair(position, caption); });
    o->scale.chooseStep(3);
    QCOMPARE(o->scale.scaleMeters(), 20);
    QCOMPARE(o->scale.metersPerPixel(), 0.37);
    QCOMPARE(o->scale.radius(), 435); // 161 / 0.37, half to even
    o->scale.chooseStep(9);           // no step: the scale stays, and is shown
    QCOMPARE(o->scale.scaleMeters(), 20);
    QCOMPARE(shown, (QList<QPair<int, QString>>{{3, "20m"}, {3, "20m"}}));
}

// A scale measured on the screen sets the radius in screen pixels, whatever the pixel ratio,
// and holds until a step is chosen again.
void tst_MapScale::measuredScale() {
    o->dir.writeIni("[settings]\r\npixelratio=2\r\n");
    o->pixelRatio.update();
    QStringList hints;
    connect(&o->scale, &MapScale::scaleShown, this,
            [&](int position, const QString& caption, const QString& hint) {
                hints << QStringLiteral("%1 %2: %3").arg(position).arg(caption, hint);
            });
    o->scale.setMeasuredScale(100, 245);
    QCOMPARE(o->scale.source(), MapScale::Source::Measured);
    QCOMPARE(o->scale.radius(), 394); // 161 x 2.45 = 394.45
    o->scale.setMeasuredScale(1500, 100.4);
    QCOMPARE(o->scale.radius(), 11);
    o->scale.chooseStep(9); // no step: the measured scale holds
    QCOMPARE(o->scale.source(), MapScale::Source::Measured);
    o->scale.chooseStep(6);
    QCOMPARE(o->scale.source(), MapScale::Source::Step);
    QCOMPARE(o->scale.radius(), 108); // the step at pixel ratio 2 again
    QCOMPARE(hints, QStringList({"0 gemeten: Schaal met de hand gemeten: 100 m = 245 px",
                                 "0 gemeten: Schaal met de hand gemeten: 1,5 km = 100 px",
                                 "0 gemeten: Schaal met de hand gemeten: 1,5 km = 100 px",
                                 QStringLiteral("6 200m \u00D72: Schaal van de schuif: 200 m")}));
}

// A scale bar's scale is taken in screen pixels too. It holds while readings stay within 2 %,
// gives way to a measurement, and gives way to the step when no bar is found, which the hint
// tells; a measurement holds when no bar is found.
void tst_MapScale::scaleBarScale() {
    o->scale.chooseStep(6);
    QStringList hints;
    connect(&o->scale, &MapScale::scaleShown, this,
            [&](int position, const QString& caption, const QString& hint) {
                hints << QStringLiteral("%1 %2: %3").arg(position).arg(caption, hint);
            });
    o->scale.setScaleBarScale(200, 123, "200 m = 123 px");
    QCOMPARE(o->scale.source(), MapScale::Source::ScaleBar);
    QCOMPARE(o->scale.radius(), 99);                       // 161 / (200 / 123) = 99.0
    o->scale.setScaleBarScale(500, 305, "500 m = 305 px"); // 0.8 % apart: kept
    QCOMPARE(o->scale.radius(), 99);
    o->scale.setScaleBarScale(500, 300, "500 m = 300 px"); // 2.4 % apart: taken
    QCOMPARE(o->scale.radius(), 97);
    o->scale.scaleBarMissing();
    QCOMPARE(o->scale.source(), MapScale::Source::Step);
    QCOMPARE(o->scale.radius(), 54);
    o->scale.setMeasuredScale(100, 100);
    o->scale.scaleBarMissing();
    QCOMPARE(o->scale.source(), MapScale::Source::Measured);
    o->scale.setScaleBarScale(200, 123, "200 m = 123 px");
    QCOMPARE(o->scale.source(), MapScale::Source::ScaleBar);
    QCOMPARE(hints, QStringList(
                        {"0 balk: Schaal gelezen van de schaalbalk van de kaart: 200 m = 123 px",
                         "0 balk: Schaal gelezen van de schaalbalk van de kaart: 200 m = 123 px",
                         "0 balk: Schaal gelezen van de schaalbalk van de kaart: 500 m = 300 px",
                         "6 200m: Schaal van de schuif: 200 m (geen schaalbalk gevonden)",
                         "0 gemeten: Schaal met de hand gemeten: 100 m = 100 px",
                         "0 gemeten: Schaal met de hand gemeten: 100 m = 100 px",
                         "0 balk: Schaal gelezen van de schaalbalk van de kaart: 200 m = 123 px"}));
}

// The radius is told once for every change, whichever source made it, and a change of the
// map's pixel ratio tells the step's new radius and shows its caption; what keeps the radius
// tells nothing. The circles follow what is told.
void tst_MapScale::radiusTold() {
    QList<int> told;
    QStringList captions;
    connect(&o->scale, &MapScale::radiusChanged, this, [&](int radius) { told << radius; });
    connect(&o->scale, &MapScale::scaleShown, this,
            [&](int, const QString& caption) { captions << caption; });
    o->scale.chooseStep(6); // the 200 m of start-up: no change
    o->scale.chooseStep(7);
    o->scale.chooseStep(7);
    o->scale.setMeasuredScale(100, 100);
    o->scale.setMeasuredScale(100, 100);
    o->scale.chooseStep(6);
    o->dir.writeIni("[settings]\r\npixelratio=2\r\n");
    o->pixelRatio.update();
    o->pixelRatio.update(); // the same ratio: nothing
    o->scale.setScaleBarScale(200, 123, "200 m = 123 px");
    o->scale.scaleBarMissing();
    QCOMPARE(told, QList<int>({27, 161, 54, 108, 99, 108}));
    QCOMPARE(o->marker.radius(), 108);
    const QString two = QStringLiteral("200m \u00D72");
    QCOMPARE(captions,
             QStringList({"200m", "400m", "400m", "gemeten", "gemeten", "200m", two, "balk", two}));
}

QTEST_MAIN(tst_MapScale)
#include "tst_MapScale.moc"
