#include "platform/controls/Timer.h"

#include <QElapsedTimer>
#include <QtTest>

// The interval counts from enabling; enabling an enabled timer changes nothing, while
// disabling and enabling restarts the interval. Margins are wide: only the order of events
// is asserted, not the machine's speed.
class tst_Timer : public QObject {
    Q_OBJECT
private slots:
    void enablingAnEnabledTimerChangesNothing();
    void disableAndEnableRestarts();
    void disabledTimerNeverFires();
};

namespace {

constexpr int Interval = 400;

// Enables the timer, and half an interval later either enables it again or disables and
// enables it; returns when it first fired, counted from the first enabling.
qint64 firstFiring(bool disableBeforeSecondEnable) {
    Timer timer(Interval);
    QElapsedTimer clock;
    qint64 firedAt = -1;
    timer.OnTimer = [&] {
        firedAt = clock.elapsed();
        timer.setEnabled(false);
    };
    clock.start();
    timer.setEnabled(true);
    QTest::qWait(Interval / 2);
    if (disableBeforeSecondEnable)
        timer.setEnabled(false);
    timer.setEnabled(true);
    (void)QTest::qWaitFor([&] { return firedAt >= 0; }, 5000);
    return firedAt;
}

} // namespace

void tst_Timer::enablingAnEnabledTimerChangesNothing() {
    const qint64 firedAt = firstFiring(false);
    QVERIFY2(firedAt >= Interval && firedAt < Interval * 7 / 5,
             qPrintable(QString::number(firedAt)));
}

void tst_Timer::disableAndEnableRestarts() {
    const qint64 firedAt = firstFiring(true);
    QVERIFY2(firedAt >= Interval * 3 / 2, qPrintable(QString::number(firedAt)));
}

void tst_Timer::disabledTimerNeverFires() {
    Timer timer(10);
    int beats = 0;
    timer.OnTimer = [&] { ++beats; };
    timer.setEnabled(true);
    timer.setEnabled(false);
    QTest::qWait(100);
    QCOMPARE(beats, 0);
    QVERIFY(!timer.enabled());
}

QTEST_GUILESS_MAIN(tst_Timer)
#include "tst_Timer.moc"
