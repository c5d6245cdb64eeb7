#pragma once

#include <atomic>
#include <functional>
#include <QObject>
#include <QRect>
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
// Where duplication cannot be had (a remote session, an old system, Wine), `duplicating` is
// false and only the window's own moves are reported.
class WindowsDesktopWatch : public QObject {
    Q_OBJECT
public:
    WindowsDesktopWatch(QWidget& window, std::function<void(const QRect&)> changed);
    ~WindowsDesktopWatch() override;

    // Whether at least one monitor's frames are being watched.
    bool duplicating() const { return m_duplicating; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchOutput(void* adapter, void* output);
    void report(const QRect& area);

    QWidget& m_window;
    std::function<void(const QRect&)> m_changed;
    QRect m_frame; // the window's frame on the screen when last seen
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
    bool m_duplicating = false;
};
