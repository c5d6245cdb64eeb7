// SPDX-License-Identifier: GPL-3.0-or-later
// When the Windows source looks whether its window is kept out of the screen copies: before
// the grab beneath that needs it, on a window on the screen, and again after each change of
// the hole's opening, of monitor or of DPI; never grabbing while it is due or after it failed.
#include "platform/screen/windows/ExclusionCheck.h"

#include <QtTest>

class tst_ExclusionCheck : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
};

// Each step is a letter: s start (the system took the affinity), r start refused, e end,
// o hole opened, c hole closed, m hole moved (still open), d display or DPI change,
// h hidden window asked to grab (not exposed), g grab on the shown window whose look finds
// the window missing, f the same where the look finds the window's own pixels.
// After each step: whether a look is due, and whether the grab beneath was allowed.
void tst_ExclusionCheck::steps_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("due");     // 1 due, 0 not, per step
    QTest::addColumn<QString>("allowed"); // after each step
    QTest::addColumn<int>("looks");
    QTest::addColumn<bool>("failed");
    QTest::newRow("not before the window is on the screen") << "shhg"
                                                            << "1110"
                                                            << "0001" << 1 << false;
    QTest::newRow("once, then grabs without looking") << "sgg"
                                                      << "100"
                                                      << "011" << 1 << false;
    QTest::newRow("again after the hole opened and closed") << "sgogcg"
                                                            << "101010"
                                                            << "010101" << 3 << false;
    QTest::newRow("not for a hole moved") << "sgomg"
                                          << "10110"
                                          << "01001" << 2 << false;
    QTest::newRow("again on another monitor or DPI") << "sgdg"
                                                     << "1010"
                                                     << "0101" << 2 << false;
    QTest::newRow("own pixels seen: no grab for the run") << "sfgesgo"
                                                          << "1000000"
                                                          << "0000000" << 1 << true;
    QTest::newRow("refused at the start") << "rgdo"
                                          << "0000"
                                          << "0000" << 0 << true;
    QTest::newRow("ended: nothing due") << "sedg"
                                        << "1000"
                                        << "0000" << 0 << false;
}

void tst_ExclusionCheck::steps() {
    QFETCH(QString, steps);
    QFETCH(QString, due);
    QFETCH(QString, allowed);
    QFETCH(int, looks);
    QFETCH(bool, failed);
    ExclusionCheck check;
    bool holeEmpty = true;
    int looked = 0;
    for (int i = 0; i < steps.size(); ++i) {
        bool grabbed = false;
        const auto grab = [&](bool exposed, bool holds) {
            if (check.runsNow(exposed)) {
                ++looked;
                check.looked(holds);
            }
            grabbed = check.grabAllowed();
        };
        switch (steps[i].toLatin1()) {
        case 's':
            check.started(true);
            break;
        case 'r':
            check.started(false);
            break;
        case 'e':
            check.ended();
            break;
        case 'o':
            check.holeChanged(holeEmpty, false);
            holeEmpty = false;
            break;
        case 'c':
            check.holeChanged(holeEmpty, true);
            holeEmpty = true;
            break;
        case 'm':
            check.holeChanged(holeEmpty, holeEmpty);
            break;
        case 'd':
            check.displayChanged();
            break;
        case 'h':
            grab(false, true);
            break;
        case 'g':
            grab(true, true);
            break;
        case 'f':
            grab(true, false);
            break;
        default:
            QFAIL("unknown step");
        }
        QCOMPARE(check.due(), due[i] == QLatin1Char('1'));
        QCOMPARE(grabbed, allowed[i] == QLatin1Char('1'));
    }
    QCOMPARE(looked, looks);
    QCOMPARE(check.failed(), failed);
}

QTEST_APPLESS_MAIN(tst_ExclusionCheck)
#include "tst_ExclusionCheck.moc"
