// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/QtScreenSource.h"
#include "platform/screen/windows/ExclusionCheck.h"

#include <memory>
#include <vector>

class WindowsCaptureExclusion;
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
// DwmFlush waits for the next composed frame, not for a window hidden with GDI to be gone
// from it: before hiding, a few small squares of the window's own pixels are read off the
// screen, and after the flush the grab waits (at most MaxGoneWaitMs) until one of them shows
// something else. The Desktop Window Manager composes a frame whole, so one square changed
// means the window is gone from all of it.
//
// Following live needs Windows 10 version 2004 or later: while following (the watch beneath
// running or a hole open) every top-level window of the program is kept out of every screen
// copy (WindowsCaptureExclusion), so the same BitBlt reads what lies beneath the main window
// with it shown, and the Desktop Duplication API tells when that changed
// (WindowsDesktopWatch). The mouse passes through the hole as WindowsInputHole describes.
// The window's styles (layered, kept out of the copies, above the others) and the mouse hook
// stay as long as it follows: a pick or a measurement, which take the mouse on the view,
// empty the hole and nothing else. Whether the system really keeps the window out of its
// copies is looked for in a grab of the toolbar's place, after the window has painted, before
// the first grab beneath and again after the hole opened or closed and after the window
// moved to another monitor or its DPI changed.
class WindowsScreenSource : public QtScreenSource {
public:
    WindowsScreenSource();
    ~WindowsScreenSource() override;

    void hideWindow(QWidget& window) override;
    QImage grab(const QRect& area) override;

    // Available where the system keeps a window out of its screen copies; found once, on a
    // window of its own.
    LiveSupport liveSupport() const override;
    // An open hole, or the watch, also keeps the window out of the screen copies and above the
    // others; an empty hole with the watch running keeps all of that and lets nothing through.
    void setInputHole(QWidget& window, const QRegion& hole) override;
    void watchBeneath(QWidget& window, const std::function<void(const QRect&)>& changed) override;
    // While the window is kept out of the screen copies: the grab, with the window shown.
    QImage grabBeneath(QWidget& window, const QRect& area) override;

    // Whether a grab of the window's own place shows its own pixels (`own`, as it renders
    // itself): at least OwnPixelsPercent of them alike. Then the system does not keep the
    // window out of its screen copies, whatever it says.
    // A pixel is alike within OwnPixelsTolerance per channel: while following the window is
    // drawn at alpha 254, one step of what lies beneath mixed in.
    static bool showsOwnPixels(const QImage& screen, const QImage& own);
    static constexpr int OwnPixelsPercent = 90;
    static constexpr int OwnPixelsTolerance = 2;
    // Whether the window, excluded from the screen copies, is missing from a grab of its
    // place beside the hole (found on the screen, after the next composed frame).
    static bool exclusionHolds(QWidget& window, const QRegion& hole);

    // While following: the hole (possibly empty), the watch, the exclusion of the program's
    // windows (for tests).
    const WindowsInputHole* inputHole() const { return m_hole.get(); }
    WindowsInputHole* inputHole() { return m_hole.get(); }
    const WindowsDesktopWatch* watch() const { return m_watch.get(); }
    WindowsDesktopWatch* watch() { return m_watch.get(); }
    const WindowsCaptureExclusion* exclusion() const { return m_exclusion.get(); }
    // Whether the exclusion is looked for before the next grab beneath, and how often it was.
    bool exclusionCheckDue() const { return m_check.due(); }
    int exclusionChecks() const { return m_exclusionChecks; }

    static constexpr int UncomposedSettleMs = 30;
    static constexpr int StableCheckMs = 15;
    static constexpr int MaxStableWaitMs = 500;
    static constexpr int MaxGoneWaitMs = 150;

private:
    void beginLive(QWidget& window);
    void endLive(QWidget& window);
    void checkExclusion(QWidget& window);
    static void waitUntilGone(const std::vector<QRect>& squares, const std::vector<QImage>& own);

    bool m_waitForStable = false; // the last hide had no composition to wait for
    bool m_live = false;          // following: styles, exclusion and hook in place
    ExclusionCheck m_check;       // whether the window is kept out of the screen copies
    int m_exclusionChecks = 0;
    std::unique_ptr<WindowsCaptureExclusion> m_exclusion;
    std::unique_ptr<WindowsInputHole> m_hole;
    std::unique_ptr<WindowsDesktopWatch> m_watch;
    std::unique_ptr<QObject> m_liveConnections; // screen and DPI changes while following
};
