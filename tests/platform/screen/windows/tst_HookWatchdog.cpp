// SPDX-License-Identifier: GPL-3.0-or-later
// When the low-level mouse hook counts as lost: its thread stopped beating, or the pointer
// moved without the hook being called.
#include "platform/screen/windows/HookWatchdog.h"

#include <QtTest>

class tst_HookWatchdog : public QObject {
    Q_OBJECT
private slots:
    void lost_data();
    void lost();
};

void tst_HookWatchdog::lost_data() {
    QTest::addColumn<long long>("lastBeat");
    QTest::addColumn<long long>("lastEvent");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("lost");
    // Now is 10000 ms; the hook last saw the pointer at (50, 60).
    const QPoint seen(50, 60);
    QTest::newRow("beating, pointer where the hook saw it") << 9950LL << 2000LL << seen << false;
    QTest::newRow("beating, pointer moved just now") << 9950LL << 9800LL << QPoint(51, 60) << false;
    QTest::newRow("beating at the limit") << 9000LL << 2000LL << seen << false;
    QTest::newRow("no beat for over a second") << 8999LL << 9990LL << seen << true;
    QTest::newRow("pointer moved, the hook never called")
        << 9950LL << 2000LL << QPoint(400, 300) << true;
}

void tst_HookWatchdog::lost() {
    QFETCH(long long, lastBeat);
    QFETCH(long long, lastEvent);
    QFETCH(QPoint, pointer);
    QFETCH(bool, lost);
    HookWatchdog::Signs signs;
    signs.lastBeatMs = lastBeat;
    signs.lastEventMs = lastEvent;
    signs.lastEventAt = QPoint(50, 60);
    QCOMPARE(HookWatchdog::lost(signs, 10000, pointer), lost);
}

QTEST_APPLESS_MAIN(tst_HookWatchdog)
#include "tst_HookWatchdog.moc"
