// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PointerRest.h"

#include <QSignalSpy>
#include <QtTest>

// When the readout shows while the map is followed: only once the pointer rests.
class tst_PointerRest : public QObject {
    Q_OBJECT
private slots:
    void restsAndMoves_data();
    void restsAndMoves();
    void stopTakesItAway();
};

namespace {
// A place in the view, or (-1, -1) for outside it.
const QPoint Outside(-1, -1);
} // namespace

void tst_PointerRest::restsAndMoves_data() {
    QTest::addColumn<QList<QPoint>>("places"); // one per poll of PollMs
    QTest::addColumn<QString>("told");         // per poll: r resting, g gone, . nothing
    // near is 2 and 3 pixels off a and must still count as rest; far is 4 off along one axis and
    // must count as a move. Adding both axes would give 5 for near, more than for far.
    const QPoint a(100, 80), near(102, 77), far(104, 80);
    const int rest = PointerRest::RestMs / PointerRest::PollMs; // polls to rest
    const auto stay = [](QPoint p, int n) { return QList<QPoint>(n, p); };
    // The first poll only starts the stay, so resting is first told at poll rest + 1 and then
    // again at each poll.
    QTest::newRow("rests") << stay(a, rest + 2) << QString(rest, '.') + QStringLiteral("rr");
    QTest::newRow("small moves are rest")
        << stay(a, rest - 1) + stay(near, 3) << QString(rest, '.') + QStringLiteral("rr");
    QTest::newRow("a drag never rests")
        << QList<QPoint>{a, far, a, far, a, far, a, far, a, far, a, far, a, far}
        << QString(14, '.');
    // The first poll at far tells gone and also starts the new stay, which leaves rest - 1 silent
    // polls before it rests again.
    QTest::newRow("moving on takes it away, the next rest brings it back")
        << stay(a, rest + 1) + stay(far, rest + 1)
        << QString(rest, '.') + QStringLiteral("rg") + QString(rest - 1, '.') + QStringLiteral("r");
    QTest::newRow("leaving the view") << stay(a, rest + 1) + QList<QPoint>{Outside, Outside}
                                      << QString(rest, '.') + QStringLiteral("rg.");
    QTest::newRow("outside never rests") << stay(Outside, rest + 3) << QString(rest + 3, '.');
}

void tst_PointerRest::restsAndMoves() {
    QFETCH(QList<QPoint>, places);
    QFETCH(QString, told);
    PointerRest rest;
    qsizetype poll = 0;
    // Reads the loop's counter by reference, so each poll sees the place of its own turn.
    rest.setPointer([&]() -> std::optional<QPoint> {
        const QPoint p = places[poll];
        return p == Outside ? std::nullopt : std::optional<QPoint>(p);
    });
    QString seen;
    QChar now;
    connect(&rest, &PointerRest::resting, this, [&](const QPoint&) { now = 'r'; });
    connect(&rest, &PointerRest::gone, this, [&] { now = 'g'; });
    for (poll = 0; poll < places.size(); ++poll) {
        // Cleared before each poll, so a poll that emits nothing adds a dot. The signals arrive
        // within poll() itself, on the same thread.
        now = '.';
        rest.poll();
        seen += now;
    }
    QCOMPARE(seen, told);
}

void tst_PointerRest::stopTakesItAway() {
    PointerRest rest;
    rest.setPointer([] { return std::optional<QPoint>(QPoint(5, 5)); });
    QSignalSpy gone(&rest, &PointerRest::gone);
    rest.stop();
    QCOMPARE(gone.size(), 0); // nothing was out
    // Runs one poll more than the division gives, the number after which the first row above tells
    // resting.
    for (int k = 0; k <= PointerRest::RestMs / PointerRest::PollMs; ++k)
        rest.poll();
    rest.stop();
    QCOMPARE(gone.size(), 1);
}

// No GUI application is needed, as the pointer's place comes from the test.
QTEST_GUILESS_MAIN(tst_PointerRest)
#include "tst_PointerRest.moc"
