#pragma once

#include "platform/screen/QtScreenSource.h"

#include <QElapsedTimer>

// On X11 hiding a window is a request: the window manager unmaps its frame (title bar and
// border) in its own time, and the windows beneath repaint after that; a compositor even
// fades the window out over a few hundred milliseconds. A grab taken right after hiding can
// still hold the window, a strip of its frame or its fading shadow. This source asks the X
// server until the frame is unmapped, lets the screen settle (50 ms, or 200 ms when a
// compositor runs), and then grabs until two grabs in a row agree, so the picture is the
// screen at rest.
class X11ScreenSource : public QtScreenSource {
public:
    void hideWindow(QWidget& window) override;
    QImage grab(const QRect& area) override;

    // How long the last hideWindow waited for the frame to go, and whether a compositor ran.
    qint64 lastUnmapWaitMs() const { return m_lastUnmapWaitMs; }
    bool lastSawCompositor() const { return m_lastSawCompositor; }

    static constexpr int SettleMs = 50;
    static constexpr int CompositorSettleMs = 200;
    static constexpr int MaxUnmapWaitMs = 1000;
    static constexpr int StableCheckMs = 25;
    static constexpr int MaxStableWaitMs = 1500;

private:
    qint64 m_lastUnmapWaitMs = 0;
    bool m_lastSawCompositor = false;
};
