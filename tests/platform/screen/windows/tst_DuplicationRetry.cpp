// SPDX-License-Identifier: GPL-3.0-or-later
// When the desktop watch tries a monitor again: every result code the duplication gives, at
// the start and while running, and the events that make the watch anew.
#include "platform/screen/windows/DuplicationRetry.h"

#include <QtTest>

using Step = DuplicationRetry::Step;
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(DuplicationRetry::Event)

class tst_DuplicationRetry : public QObject {
    Q_OBJECT
private slots:
    void afterResult_data();
    void afterResult();
    void afterEvent_data();
    void afterEvent();
};

void tst_DuplicationRetry::afterResult_data() {
    namespace R = DuplicationResult;
    QTest::addColumn<qint32>("result");
    QTest::addColumn<Step>("atStart");
    QTest::addColumn<Step>("whileRunning");
    // A monitor refused at the start is never dropped for good: it waits for the retry.
    QTest::newRow("S_OK") << R::Ok << Step::Watch << Step::Watch;
    QTest::newRow("no frame yet") << R::WaitTimeout << Step::AwaitRetry << Step::Watch;
    QTest::newRow("secure desktop (UAC, lock screen)")
        << R::AccessDenied << Step::AwaitRetry << Step::AgainSoon;
    QTest::newRow("access lost (mode change)")
        << R::AccessLost << Step::AwaitRetry << Step::AgainSoon;
    QTest::newRow("session disconnected")
        << R::SessionDisconnected << Step::AwaitRetry << Step::AgainSoon;
    QTest::newRow("mode change in progress")
        << R::ModeChangeInProgress << Step::AwaitRetry << Step::AgainSoon;
    QTest::newRow("too many duplications")
        << R::NotCurrentlyAvailable << Step::AwaitRetry << Step::AgainSoon;
    // These would fail the same way at once on the same device: the watch is made anew, and
    // where that still fails the monitor waits for the retry.
    QTest::newRow("unsupported (driver, remote session)")
        << R::Unsupported << Step::AwaitRetry << Step::RestartAll;
    QTest::newRow("device removed") << R::DeviceRemoved << Step::AwaitRetry << Step::RestartAll;
    QTest::newRow("device reset") << R::DeviceReset << Step::AwaitRetry << Step::RestartAll;
    QTest::newRow("invalid call") << R::InvalidCall << Step::AwaitRetry << Step::RestartAll;
    QTest::newRow("invalid argument") << R::InvalidArgument << Step::AwaitRetry << Step::RestartAll;
    QTest::newRow("out of memory") << R::OutOfMemory << Step::AwaitRetry << Step::RestartAll;
    QTest::newRow("not implemented (Wine)")
        << R::NotImplemented << Step::AwaitRetry << Step::RestartAll;
    QTest::newRow("a code never seen")
        << qint32(0x80004005u) << Step::AwaitRetry << Step::RestartAll;
}

void tst_DuplicationRetry::afterResult() {
    QFETCH(qint32, result);
    QFETCH(Step, atStart);
    QFETCH(Step, whileRunning);
    QCOMPARE(DuplicationRetry::atStart(result), atStart);
    QCOMPARE(DuplicationRetry::whileRunning(result), whileRunning);
}

void tst_DuplicationRetry::afterEvent_data() {
    using Event = DuplicationRetry::Event;
    QTest::addColumn<Event>("event");
    QTest::addColumn<int>("waiting");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("timerRuns");
    // A display change while locked failed every monitor: the unlock makes them anew.
    QTest::newRow("display change, all watched")
        << Event::DisplayChanged << 0 << Step::RestartAll << false;
    QTest::newRow("display change, one waiting")
        << Event::DisplayChanged << 1 << Step::RestartAll << true;
    QTest::newRow("unlock, all waiting") << Event::SessionUnlocked << 2 << Step::RestartAll << true;
    QTest::newRow("unlock, all watched")
        << Event::SessionUnlocked << 0 << Step::RestartAll << false;
    QTest::newRow("retry timer, one waiting")
        << Event::RetryTimer << 1 << Step::RetryWaiting << true;
    QTest::newRow("retry timer, none waiting") << Event::RetryTimer << 0 << Step::Watch << false;
}

void tst_DuplicationRetry::afterEvent() {
    QFETCH(DuplicationRetry::Event, event);
    QFETCH(int, waiting);
    QFETCH(Step, step);
    QFETCH(bool, timerRuns);
    QCOMPARE(DuplicationRetry::after(event, waiting), step);
    QCOMPARE(DuplicationRetry::retryTimerRuns(waiting), timerRuns);
}

QTEST_APPLESS_MAIN(tst_DuplicationRetry)
#include "tst_DuplicationRetry.moc"
