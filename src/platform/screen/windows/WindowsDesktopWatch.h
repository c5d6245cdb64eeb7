// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

// Tells when the screen beneath the program's window may have changed, on Windows. The
// Desktop Duplication API hands over every new desktop frame with the rectangles drawn into
// and moved since the last one (DuplicationFrame); a thread per monitor waits for them
// (AcquireNextFrame, no polling) and passes those over the window to the event loop. The
// window is kept out of the screen copy while it follows (WDA_EXCLUDEFROMCAPTURE), so its own
// painting is never reported, and a frame where only the pointer moved brings nothing. The
// window's own moves and resizes are reported from its Move and Resize events, old and new
// area both. Written by hand: neither Qt nor another kept library tells where the screen
// changed.
//
// Where duplication cannot be had (a remote session, some graphics drivers, Wine), for one
// monitor or all, input that went through the window to the map (inputThrough) reports the
// window's area at once and a few times more over the next second, while the map glides and
// redraws its tiles, whenever the window lies on a monitor that is not duplicated.
//
// No monitor is given up: DuplicationRetry says when each is tried again. A monitor refused
// at the start (the secure desktop of a UAC prompt or the lock screen, a driver that cannot
// for now) waits for the retry timer, for a display change (WM_DISPLAYCHANGE, Qt's screens
// added, removed or changed) or for the session unlocked (WM_WTSSESSION_CHANGE), whichever
// comes first, as long as the watch runs. Access lost while running is waited out on the
// monitor's own thread; a lost device makes the watch anew from a fresh enumeration.
//
// The GUI thread never waits for a monitor's thread: stopped, a thread ends on its own
// within one frame wait, and the watch made anew duplicates once the old threads have let go
// of their monitors.
class WindowsDesktopWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    WindowsDesktopWatch(QWidget& window, std::function<void(const QRect&)> changed);
    ~WindowsDesktopWatch() override;
    WindowsDesktopWatch(const WindowsDesktopWatch&) = delete;
    WindowsDesktopWatch& operator=(const WindowsDesktopWatch&) = delete;

    // Whether at least one monitor's frames are being watched.
    bool duplicating() const;
    // Whether the frames of every monitor under `area` (screen pixels) are being watched;
    // the part of `area` on no monitor (a maximised frame's edge) asks for nothing.
    bool duplicates(const QRect& area) const;
    // The watch anew from a fresh enumeration (also for tests). Counts how often.
    void restart();
    int restarts() const { return m_restarts; }
    // The monitors refused so far, tried again by the retry timer (running while there are).
    int monitorsWaiting() const;
    bool retrying() const { return m_retry.isActive(); }
    int retries() const { return m_retries; }

    // Input went through the window to what lies beneath. Without duplication, the report.
    void inputThrough();
    static constexpr int AfterInputMs = 250;
    static constexpr int AfterInputReports = 4;

    // The display changes and session unlocks, as the window gets them.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Generation;
    void start();
    void stop();
    void retryWaiting();
    void watchOutput(void* adapter, void* output, bool retried);
    void monitorEnded(const std::shared_ptr<Generation>& generation, bool restartAll);
    void report(const QRect& area);
    void restartSoon();
    void updateRetryTimer();

    QWidget& m_window;
    void* m_hwnd; // HWND, registered for session notifications
    std::function<void(const QRect&)> m_changed;
    QRect m_frame; // the window's frame on the screen when last seen
    QTimer m_afterInput;
    int m_afterInputLeft = 0;
    QTimer m_retry;
    std::shared_ptr<Generation> m_generation;
    int m_threadsRunning = 0;    // of every generation, counted on the GUI thread
    bool m_startPending = false; // start once every thread has ended
    bool m_restartPending = false;
    bool m_sessionNotified = false;
    int m_restarts = 0;
    int m_retries = 0;
};
