#pragma once

#include "platform/screen/QtScreenSource.h"

#include <memory>

// On X11 hiding a window is a request: the window manager unmaps its frame (title bar and
// border) in its own time, and the windows beneath repaint after that; a compositor even
// fades the window out over a few hundred milliseconds. This source waits on the X server's
// events instead of sleeping: on a connection of its own it watches the screen's damage
// (the DAMAGE extension on the root window), asks until the frame is unmapped and the
// window manager has let go of the window, and then waits until what was drawn since covers
// all of the frame's area and nothing more has been drawn for a moment (a few milliseconds;
// with a compositor, long enough for its fade to end). It grabs with MIT-SHM: the server
// writes the pixels into shared memory that becomes the grab itself, no copy made. Where the server
// lacks DAMAGE or MIT-SHM it falls back to a fixed settle time and Qt's grab.
class X11ScreenSource : public QtScreenSource {
public:
    X11ScreenSource();
    ~X11ScreenSource() override;

    void hideWindow(QWidget& window) override;
    QImage grab(const QRect& area) override;

    // How long the last hideWindow waited for the frame to go and for the screen to settle,
    // and whether a compositor ran.
    qint64 lastUnmapWaitMs() const { return m_lastUnmapWaitMs; }
    qint64 lastSettleMs() const { return m_lastSettleMs; }
    bool lastSawCompositor() const { return m_lastSawCompositor; }

    static constexpr int MaxUnmapWaitMs = 1000;
    // Nothing drawn for this long after the frame's area is covered: the screen is at rest.
    static constexpr int QuietMs = 4;
    // With a compositor: longer than the steps of its fade (xcompmgr draws one every 10 ms).
    static constexpr int CompositorQuietMs = 40;
    // A window beneath that never repaints (a hung program) does not hold the grab longer.
    static constexpr int MaxSettleMs = 600;
    // Without DAMAGE: the settle times of old.
    static constexpr int FallbackSettleMs = 50;
    static constexpr int FallbackCompositorSettleMs = 200;

private:
    struct Server;
    std::unique_ptr<Server> m_server;
    qint64 m_lastUnmapWaitMs = 0;
    qint64 m_lastSettleMs = 0;
    bool m_lastSawCompositor = false;
};
