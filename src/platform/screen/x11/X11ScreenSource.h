// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/QtScreenSource.h"

#include <cstdint>
#include <memory>
#include <optional>

struct X11Server;
class X11BeneathWatch;
class X11WindowsBeneath;

// The screen beneath the window on an X server, read on a connection of the source's own.
//
// Where the server has Composite and RENDER the window is not hidden at all: the server is
// asked at start to keep every top-level window's contents off the screen (as it does under
// any compositing manager), and a grab composes the windows beneath Ringwacht's own, over the
// root's background picture (X11WindowsBeneath). RINGWACHT_X11_GRAB=hide turns this off.
//
// Otherwise, or where that cannot account for the whole area, the window is hidden. Hiding is
// a request: the window manager unmaps its frame (title bar and border) in its own time, and
// the windows beneath repaint after that; a compositor even fades the window out over a few
// hundred milliseconds. The source waits on the X server's events instead of sleeping: it
// watches the screen's damage (the DAMAGE extension on the root window), asks until the frame
// is unmapped and the window manager has let go of the window, and then waits until what was
// drawn since covers all of the frame's area and nothing more has been drawn for a while (long
// enough for the programs beneath to draw their contents and for a compositor's fade to end).
//
// Grabs use MIT-SHM: the server writes the pixels into shared memory that becomes the grab
// itself, no copy made. Where the server lacks DAMAGE or MIT-SHM the source falls back to a
// fixed settle time and Qt's grab.
class X11ScreenSource : public QtScreenSource {
public:
    X11ScreenSource();
    ~X11ScreenSource() override;

    QImage grabBeneath(QWidget& window, const QRect& area) override;
    // Bare parts of the screen (no window beneath, no background picture) are white.
    QImage grabAround(QWidget& window, const QRect& area) override;
    void hideWindow(QWidget& window) override;
    QImage grab(const QRect& area) override;

    // Live following needs the windows' contents kept (Composite) and DAMAGE. The input hole
    // is the window's SHAPE input region: everything but the hole, reaching far beyond the
    // window, because window managers (openbox among them) give the frame the client's input
    // shape and so would otherwise take the title bar's input away too. The window is kept
    // above the others (_NET_WM_STATE_ABOVE) while the hole is open, so that a click on the
    // window beneath does not raise that over it. Over a full-screen window that is not
    // enough: a focused full-screen window is stacked above every window kept above. So while
    // the hole is open and a full-screen window lies beneath the view's middle, the window is
    // made transient for it (WM_TRANSIENT_FOR), which window managers keep above its parent in
    // the parent's layer; looked at again whenever the windows beneath change place or order.
    LiveSupport liveSupport() const override;
    void setInputHole(QWidget& window, const QRegion& hole) override;
    void watchBeneath(QWidget& window, const std::function<void(const QRect&)>& changed) override;

    // Whether grabs can read beneath the window without hiding it.
    bool keepsContentsBeneath() const;
    // How many windows beneath the last grabBeneath composed; 0 when it gave nothing.
    int lastWindowsComposed() const { return m_lastWindowsComposed; }

    // How long the last hideWindow waited for the frame to go and for the screen to settle,
    // and whether a compositor ran.
    qint64 lastUnmapWaitMs() const { return m_lastUnmapWaitMs; }
    qint64 lastSettleMs() const { return m_lastSettleMs; }
    bool lastSawCompositor() const { return m_lastSawCompositor; }

    // The full-screen window the program's window is now transient for (0: none).
    uint32_t transientFor() const { return m_transientFor; }

    static constexpr int MaxUnmapWaitMs = 1000;
    // Nothing drawn for this long after the frame's area is covered: the screen is at rest.
    // The server fills an uncovered window with its background at once; the program behind
    // it draws its contents some frames later (a browser at device scale 2 on a slow machine:
    // over 4 ms, and it was seen to take tens of milliseconds), so the wait spans several
    // frames.
    static constexpr int QuietMs = 80;
    // With a compositor: as long, which also spans the steps of its fade (xcompmgr draws
    // one every 10 ms).
    static constexpr int CompositorQuietMs = 80;
    // A window beneath that never repaints (a hung program) does not hold the grab longer.
    static constexpr int MaxSettleMs = 600;
    // Without DAMAGE: the settle times of old.
    static constexpr int FallbackSettleMs = 50;
    static constexpr int FallbackCompositorSettleMs = 200;

private:
    QImage readBeneath(QWidget& window, const QRect& area, bool bareAsWhite);

    std::unique_ptr<X11Server> m_server;
    std::unique_ptr<X11WindowsBeneath> m_beneath;
    void keepAbove(uint32_t client, bool above);
    void keepOverFullScreen(QWidget& window);

    std::unique_ptr<X11BeneathWatch> m_watch;
    QPoint m_holeMiddle; // window coordinates; while the hole is open
    bool m_holeOpen = false;
    uint32_t m_transientFor = 0; // the full-screen client the window is transient for
    quint64 m_listingSeen = 0;   // the watch's listing when last looked at
    // The own window's frame as last found, and for which of the watch's listings.
    struct KnownAncestry { // windows as the X server numbers them (xcb_window_t)
        quint64 listing = 0;
        uint32_t client = 0;
        uint32_t root = 0;
        uint32_t frame = 0;
    };
    std::optional<KnownAncestry> m_knownAncestry;
    int m_lastWindowsComposed = 0;
    qint64 m_lastUnmapWaitMs = 0;
    qint64 m_lastSettleMs = 0;
    bool m_lastSawCompositor = false;
};
