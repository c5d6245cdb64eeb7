#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <thread>
#include <vector>

class QWidget;

// Tells when the screen beneath the program's window may have changed, on Windows. The
// Desktop Duplication API hands over every new desktop frame with the rectangles drawn into
// and moved since the last one; a thread per monitor waits for them (AcquireNextFrame, no
// polling) and passes those over the window to the event loop. The window is kept out of the
// screen copy while it follows (WDA_EXCLUDEFROMCAPTURE), so its own painting is never
// reported, and a frame where only the pointer moved brings nothing. The window's own moves
// and resizes are reported from its Move and Resize events, old and new area both.
// Written by hand: neither Qt nor another kept library tells where the screen changed.
//
// Where duplication cannot be had (a remote session, some graphics drivers, Wine), for one
// monitor or all, input that went through the window to the map (inputThrough) reports the
// window's area at once and a few times more over the next second, while the map glides and
// redraws its tiles, whenever the window lies on a monitor that is not duplicated.
//
// The displays change: a mode change, a turned monitor, one added or removed, a lost device.
// Duplication then ends with an error, or the factory that enumerated the monitors is no
// longer current; and Qt tells of screens added, removed and changed. Each brings the watch
// anew from a fresh enumeration. Access lost for a while (the secure desktop of a UAC prompt)
// is waited out on the same monitor.
class WindowsDesktopWatch : public QObject {
    Q_OBJECT
public:
    WindowsDesktopWatch(QWidget& window, std::function<void(const QRect&)> changed);
    ~WindowsDesktopWatch() override;

    // Whether at least one monitor's frames are being watched.
    bool duplicating() const;
    // Whether the frames of every monitor under `area` (screen pixels) are being watched.
    bool duplicates(const QRect& area) const;
    // The watch anew from a fresh enumeration (also for tests). Counts how often.
    void restart();
    int restarts() const { return m_restarts; }

    // Input went through the window to what lies beneath. Without duplication, the report.
    void inputThrough();
    static constexpr int AfterInputMs = 250;
    static constexpr int AfterInputReports = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void stop();
    void watchOutput(void* factory, void* adapter, void* output);
    void report(const QRect& area);
    void restartSoon();
    void setDuplicated(const QRect& monitor, bool duplicated);

    QWidget& m_window;
    std::function<void(const QRect&)> m_changed;
    QRect m_frame; // the window's frame on the screen when last seen
    QTimer m_afterInput;
    int m_afterInputLeft = 0;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
    mutable std::mutex m_duplicatedLock;
    QRegion m_duplicated; // the monitors whose frames are watched now
    bool m_restartPending = false;
    int m_restarts = 0;
};
