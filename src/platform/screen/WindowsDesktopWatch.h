#pragma once

#include <atomic>
#include <functional>
#include <QObject>
#include <QRect>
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
// Where duplication cannot be had (a remote session, some graphics drivers, Wine),
// `duplicating` is false; then the window's own moves are reported, and input that went
// through the window to the map (inputThrough) reports the window's area at once and a few
// times more over the next second, while the map glides and redraws its tiles.
class WindowsDesktopWatch : public QObject {
    Q_OBJECT
public:
    WindowsDesktopWatch(QWidget& window, std::function<void(const QRect&)> changed);
    ~WindowsDesktopWatch() override;

    // Whether at least one monitor's frames are being watched.
    bool duplicating() const { return m_duplicating; }

    // Input went through the window to what lies beneath. Without duplication, the report.
    void inputThrough();
    static constexpr int AfterInputMs = 250;
    static constexpr int AfterInputReports = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchOutput(void* adapter, void* output);
    void report(const QRect& area);

    QWidget& m_window;
    std::function<void(const QRect&)> m_changed;
    QRect m_frame; // the window's frame on the screen when last seen
    QTimer m_afterInput;
    int m_afterInputLeft = 0;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
    bool m_duplicating = false;
};
