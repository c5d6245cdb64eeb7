// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/MapScale.h"
#include "support/Owners.h"

#include <QtTest>

// The map scale on its owner: the track bar's steps, a scale measured by hand, a scale bar's
// reading, what the label shows of each, the radius it tells the circles, and whether the
// scale is a guess.
class tst_MapScale : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scaleSteps();
    void measuredScale();
    void scaleBarScale();
    void radiusTold();
    void guess_data();
    void guess();
    void guessToldBeforeTheScale();
    void sourceTold();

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

// Events on the scale, in words: "start" (the program's 200 m step), "hand N" and "zoom N"
// (step N chosen by the track bar's move or by the zoom link), "bar" (a scale bar read),
// "lost" (no scale bar found), "measure" (a measurement by hand), "ratio 2" (the map's pixel
// ratio now 2). After each event the scale is a guess (1) or not (0); `told` is what
// guessChanged told, in order.
void tst_MapScale::guess_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("guesses");
    QTest::addColumn<QString>("told");
    auto row = [](const char* name, const QString& events, const char* guesses, const char* told) {
        QTest::newRow(name) << events.split(", ") << QString::fromLatin1(guesses)
                            << QString::fromLatin1(told);
    };
    row("start-up", "start", "1", "");
    row("a bar read", "start, bar", "10", "0");
    row("a bar read again", "start, bar, bar", "100", "0");
    row("the bar lost", "start, bar, lost", "101", "01");
    row("no bar ever", "start, lost, lost", "111", "");
    row("the slider moved", "start, hand 3", "10", "0");
    row("the slider's step after the bar", "start, hand 3, bar, lost", "1000", "0");
    row("the slider moved after the bar was lost", "start, bar, lost, hand 5, bar, lost", "101000",
        "010");
    row("a zoom level read", "start, zoom 4", "10", "0");
    row("the zoom link's step after the bar", "start, zoom 4, bar, lost", "1000", "0");
    row("a zoom level out of range", "start, zoom 9", "11", "");
    row("out of range after a choice", "start, zoom 4, hand 9", "100", "0");
    row("a measurement", "start, measure, lost", "100", "0");
    row("a step after a measurement", "start, measure, hand 6, lost", "1000", "0");
    row("the program's step after a choice", "start, hand 3, start", "101", "01");
    row("the program's step under a bar", "hand 3, bar, start, lost", "0001", "01");
    row("the pixel ratio of a guess", "start, ratio 2", "11", "");
    row("the pixel ratio of a choice", "start, hand 6, ratio 2", "100", "0");
}

void tst_MapScale::guess() {
    QFETCH(QStringList, events);
    QFETCH(QString, guesses);
    QFETCH(QString, told);
    QVERIFY(o->scale.isGuess()); // as made
    QString toldNow;
    connect(&o->scale, &MapScale::guessChanged, this,
            [&](bool guess) { toldNow += guess ? '1' : '0'; });
    QString seen;
    for (const QString& event : events) {
        const QStringList words = event.split(' ');
        const int number = words.value(1).toInt();
        if (words[0] == "start")
            o->scale.setScaleMeters(200);
        else if (words[0] == "hand" || words[0] == "zoom")
            o->scale.chooseStep(number);
        else if (words[0] == "bar")
            o->scale.setScaleBarScale(200, 123, "200 m = 123 px");
        else if (words[0] == "lost")
            o->scale.scaleBarMissing();
        else if (words[0] == "measure")
            o->scale.setMeasuredScale(100, 100);
        else if (words[0] == "ratio") {
            o->dir.writeIni(
                QStringLiteral("[settings]\r\npixelratio=%1\r\n").arg(number).toLatin1());
            o->pixelRatio.update();
        } else
            QFAIL(qPrintable("unknown event " + event));
        seen += o->scale.isGuess() ? '1' : '0';
    }
    QCOMPARE(seen, guesses);
    QCOMPARE(toldNow, told);
}

// The label's state follows the guess: the guess is told first, then the scale shown with it.
void tst_MapScale::guessToldBeforeTheScale() {
    QStringList told;
    connect(&o->scale, &MapScale::guessChanged, this,
            [&](bool guess) { told << (guess ? "guess" : "no guess"); });
    connect(&o->scale, &MapScale::scaleShown, this,
            [&](int, const QString& caption) { told << caption; });
    o->scale.setScaleMeters(200);
    o->scale.setScaleBarScale(200, 123, "200 m = 123 px");
    o->scale.scaleBarMissing();
    o->scale.chooseStep(5);
    QCOMPARE(told, QStringList({"no guess", "balk", "guess", "200m", "no guess", "100m"}));
}

// Where the scale in use comes from, as the reviewer's picture names it.
void tst_MapScale::sourceTold() {
    QCOMPARE(o->scale.sourceText(), QStringLiteral("niet gemeten (stap 200m)"));
    o->scale.chooseStep(3);
    QCOMPARE(o->scale.sourceText(), QStringLiteral("stap 20m"));
    o->scale.chooseZoomStep(4);
    QCOMPARE(o->scale.sourceText(), QStringLiteral("zoomniveau (stap 50m)"));
    o->scale.chooseZoomStep(9); // no step: the zoom's stays
    QCOMPARE(o->scale.sourceText(), QStringLiteral("zoomniveau (stap 50m)"));
    o->scale.setMeasuredScale(100, 245);
    QCOMPARE(o->scale.sourceText(), QStringLiteral("gemeten"));
    o->scale.chooseStep(4);
    QCOMPARE(o->scale.sourceText(), QStringLiteral("stap 50m"));
}

QTEST_MAIN(tst_MapScale)
#include "tst_MapScale.moc"
