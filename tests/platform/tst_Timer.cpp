#include "platform/Timer.h"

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
}

void tst_Timer::enablingAnEnabledTimerChangesNothing() {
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
    timer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(firedAt >= 0, 5000);
    QVERIFY2(firedAt < Interval * 7 / 5, qPrintable(QString::number(firedAt)));
}

void tst_Timer::disableAndEnableRestarts() {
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
    timer.setEnabled(false);
    timer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(firedAt >= 0, 5000);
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
