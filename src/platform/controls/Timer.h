#pragma once

#include <functional>
#include <QObject>
#include <QTimer>

// A repeating timer with the semantics the window relies on: the interval
// counts from the moment the timer is enabled; disabling and enabling it again restarts the
// interval, while enabling a timer that is already enabled changes nothing. Handlers disable
// the timer themselves where they want it to fire once. OnTimer runs under the error guard.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(int intervalMs, QObject* parent = nullptr);

    bool enabled() const { return m_timer.isActive(); }
    void setEnabled(bool enabled);
    int interval() const { return m_timer.interval(); }

    std::function<void()> OnTimer;

private:
    QTimer m_timer;
};
