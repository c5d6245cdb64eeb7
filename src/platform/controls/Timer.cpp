/*
 * Wraps a precise QTimer whose timeouts call OnTimer, if one is set, through runGuarded().
 */
#include "platform/controls/Timer.h"

#include "platform/ErrorReport.h"

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (OnTimer)
            runGuarded(OnTimer);
    });
}

void Timer::setEnabled(bool enabled) {
    // QTimer::start() on a running timer would begin the interval again, hence the early return.
    if (enabled == m_timer.isActive())
        return;
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}
