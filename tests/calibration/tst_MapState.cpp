// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Owners.h"

#include <QtTest>

namespace {

// What one beat showed.
struct Shown {
    MapState state;
    // False on the dark half of the blink. A known state is expected with true on each beat.
    bool bright;
    // QCOMPARE on two lists of Shown needs this to compare their elements; state and brightness
    // must both match.
    bool operator==(const Shown& o) const { return state == o.state && bright == o.bright; }
};

} // namespace

// The map state on the calibration owner: how it changes with links, grabs and recaptures,
// and what every heartbeat shows of it.
class tst_MapState : public QObject {
    Q_OBJECT
private slots:
    void init();
    void unknownBlinksAndAsksForPointerMode();
    void knownShowsSteadily();
    void grabGivesTheState_data();
    void grabGivesTheState();
    void recaptureDropsTheLink();

private:
    void beat(int times = 1);
    std::unique_ptr<Owners> o;
    // This list, the titles and the count are filled by the handlers connected in init() and
    // emptied there too.
    QList<Shown> shown;
    QStringList titles;
    int pointerModeAsked = 0;
};

// QtTest runs this before each test function on the same object, so what the last function
// recorded has to be cleared. Replacing the owners destroys the previous ones and their
// connections with them, so a beat is recorded once.
void tst_MapState::init() {
    o = std::make_unique<Owners>();
    shown.clear();
    titles.clear();
    pointerModeAsked = 0;
    connect(&o->calibration, &MapCalibration::mapStateShown, this,
            [this](MapState state, bool bright) {
                shown << Shown{state, bright};
            });
    connect(&o->calibration, &MapCalibration::titleChanged, this,
            [this](const QString& title) { titles << title; });
    connect(&o->calibration, &MapCalibration::pointerModeNeeded, this,
            [this] { ++pointerModeAsked; });
}

// Calls showMapState() directly, without a timer, so a test decides exactly how many beats pass
// and between which changes.
void tst_MapState::beat(int times) {
    for (int i = 0; i < times; ++i)
        o->calibration.showMapState();
}

void tst_MapState::unknownBlinksAndAsksForPointerMode() {
    o->calibration.setMapUnknown(true);
    // The first beat after the state turns unknown is dark, then dark and bright alternate.
    // setMapUnknown() itself shows nothing: four beats give exactly four entries.
    beat(4);
    QCOMPARE(shown, QList<Shown>({{MapState::Unknown, false},
                                  {MapState::Unknown, true},
                                  {MapState::Unknown, false},
                                  {MapState::Unknown, true}}));
    // The title and the request for pointer mode are repeated on every unknown beat, not sent once
    // at the change.
    QCOMPARE(titles, QStringList(4, QStringLiteral("Ringwacht (map onbekend)")));
    QCOMPARE(pointerModeAsked, 4);

    // Known again after a dark beat: bright at once.
    beat();
    // Beat four was bright, so beat five left the blink dark. A known state that kept the last
    // brightness would show up here as dark.
    o->calibration.setMapUnknown(false);
    shown.clear();
    titles.clear();
    beat();
    QCOMPARE(shown, QList<Shown>({{MapState::Off, true}}));
    QVERIFY(titles.isEmpty()); // the title is left as it was
    // Five unknown beats asked for it; the sixth, known, did not.
    QCOMPARE(pointerModeAsked, 5);
}

void tst_MapState::knownShowsSteadily() {
    beat();
    // Linking between beats shows nothing by itself: the one beat before and the two after make up
    // all three entries.
    o->calibration.linkZoom(300, 100);
    beat(2);
    QCOMPARE(
        shown,
        QList<Shown>({{MapState::Off, true}, {MapState::Linked, true}, {MapState::Linked, true}}));
    QCOMPARE(pointerModeAsked, 0);
}

void tst_MapState::grabGivesTheState_data() {
    QTest::addColumn<bool>("linkedBefore");
    QTest::addColumn<bool>("autoZoom");
    QTest::addColumn<MapState>("after");
    QTest::newRow("zoom slot on: unknown") << false << true << MapState::Unknown;
    QTest::newRow("zoom slot off: off") << false << false << MapState::Off;
    QTest::newRow("a link holds over a grab") << true << true << MapState::Linked;
    QTest::newRow("a link holds with the slot off") << true << false << MapState::Linked;
}

void tst_MapState::grabGivesTheState() {
    QFETCH(bool, linkedBefore);
    QFETCH(bool, autoZoom);
    QFETCH(MapState, after);
    QImage white(819, 545, QImage::Format_RGB32);
    white.fill(Qt::white);
    o->image.setGrab(white);
    if (linkedBefore)
        o->calibration.linkZoom(300, 100);
    // Any link must be in place by now, because it decides first: with a link the state stays
    // Linked whatever autoZoom is. Without one, autoZoom gives Unknown and its absence Off.
    o->calibration.grabTaken(autoZoom);
    QCOMPARE(o->calibration.state(), after);
}

void tst_MapState::recaptureDropsTheLink() {
    QList<bool> markerShown;
    connect(&o->calibration, &MapCalibration::markerChanged, this,
            [&](bool visible) { markerShown << visible; });
    o->calibration.linkZoom(300, 100);
    o->calibration.dropLink();
    QCOMPARE(o->calibration.state(), MapState::Off);
    // One signal for each change: true from linkZoom(), false from dropLink().
    QCOMPARE(markerShown, QList<bool>({true, false}));
    // Dropping no link changes nothing: an unknown state stays unknown.
    o->calibration.setMapUnknown(true);
    o->calibration.dropLink();
    QCOMPARE(o->calibration.state(), MapState::Unknown);
}

QTEST_MAIN(tst_MapState)
#include "tst_MapState.moc"
