#pragma once

#include "platform/screen/QtScreenSource.h"

#include <memory>

class WindowsDesktopWatch;
class WindowsInputHole;

// On Windows the window is hidden synchronously (ShowWindow returns once it is no longer
// visible), but what the screen shows is drawn by the Desktop Window Manager: with
// composition on, the window fades out over about 200 ms unless its transitions are switched
// off, and the next composed frame is the first without it. This source switches the
// window's transitions off, hides it and waits for the next composed frame (DwmFlush).
// Without composition (Windows 7 basic, Wine) the windows beneath repaint themselves when
// uncovered, in their own time; there it lets them settle briefly and grabs until two grabs
// agree. The grab copies the screen with BitBlt, one pixel per physical screen pixel (the
// process is per-monitor DPI aware and does not scale its window), screen by screen.
//
// Following live needs Windows 10 version 2004 or later: while the input hole is open the
// window is kept out of every screen copy (SetWindowDisplayAffinity with
// WDA_EXCLUDEFROMCAPTURE), so the same BitBlt reads what lies beneath it with the window
// shown, and the Desktop Duplication API tells when that changed (WindowsDesktopWatch).
// The mouse passes through the hole as WindowsInputHole describes.
class WindowsScreenSource : public QtScreenSource {
public:
    WindowsScreenSource();
    ~WindowsScreenSource() override;

    void hideWindow(QWidget& window) override;
    QImage grab(const QRect& area) override;

    // Available where the system keeps a window out of its screen copies; found once, on a
    // window of its own.
    LiveSupport liveSupport() const override;
    // An open hole also keeps the window out of the screen copies and above the others.
    void setInputHole(QWidget& window, const QRegion& hole) override;
    void watchBeneath(QWidget& window, const std::function<void(const QRect&)>& changed) override;
    // While the window is kept out of the screen copies: the grab, with the window shown.
    QImage grabBeneath(QWidget& window, const QRect& area) override;

    // Whether a grab of the window's own place shows its own pixels (`own`, as it renders
    // itself): at least OwnPixelsPercent of them alike. Then the system does not keep the
    // window out of its screen copies, whatever it says.
    static bool showsOwnPixels(const QImage& screen, const QImage& own);
    static constexpr int OwnPixelsPercent = 90;
    // Whether the window, excluded from the screen copies, is missing from a grab of its
    // place beside the hole (found on the screen, after the next composed frame).
    static bool exclusionHolds(QWidget& window, const QRegion& hole);

    // The open hole, if any (for tests).
    const WindowsInputHole* inputHole() const { return m_hole.get(); }
    const WindowsDesktopWatch* watch() const { return m_watch.get(); }

    static constexpr int UncomposedSettleMs = 30;
    static constexpr int StableCheckMs = 15;
    static constexpr int MaxStableWaitMs = 500;

private:
    bool m_waitForStable = false;   // the last hide had no composition to wait for
    bool m_excluded = false;        // the window is kept out of the screen copies
    bool m_exclusionFailed = false; // set, yet the window showed in a grab: no live following
    std::unique_ptr<WindowsInputHole> m_hole;
    std::unique_ptr<WindowsDesktopWatch> m_watch;
};
