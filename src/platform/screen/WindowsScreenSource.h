#pragma once

#include "platform/screen/QtScreenSource.h"

// On Windows the window is hidden synchronously (ShowWindow returns once it is no longer
// visible), but what the screen shows is drawn by the Desktop Window Manager: with
// composition on, the window fades out over about 200 ms unless its transitions are switched
// off, and the next composed frame is the first without it. This source switches the
// window's transitions off, hides it and waits for the next composed frame (DwmFlush).
// Without composition (Windows 7 basic, Wine) the windows beneath repaint themselves when
// uncovered, in their own time; there it lets them settle briefly and grabs until two grabs
// agree. The grab copies the screen with BitBlt, one pixel per physical screen pixel (the
// process is per-monitor DPI aware and does not scale its window), screen by screen.
class WindowsScreenSource : public QtScreenSource {
public:
    void hideWindow(QWidget& window) override;
    QImage grab(const QRect& area) override;

    static constexpr int UncomposedSettleMs = 30;
    static constexpr int StableCheckMs = 15;
    static constexpr int MaxStableWaitMs = 500;

private:
    bool m_waitForStable = false; // the last hide had no composition to wait for
};
