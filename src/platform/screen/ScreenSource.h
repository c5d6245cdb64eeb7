// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

// What the program needs of the window system to copy the screen beneath its window.
// Implementations: QtScreenSource (any platform Qt can grab on), X11ScreenSource (composes
// the windows beneath its own from the contents the X server keeps, and hides the window
// where it cannot), WindowsScreenSource (GDI and the DWM), PortalScreenSource (Wayland's
// screenshot portal) and MemoryScreenSource (a picture in memory, for tests).
//
// One grab: locateView while the window is shown; then grabBeneath, and where that gives
// nothing hideWindow, grab of the area to copy, and the caller shows the window again.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // Gets the program's window ready for grabs; called once, before it is first shown.
    virtual void prepareWindow(QWidget& window) { (void)window; }

    // Where the widget's top left pixel lies on the screen, as the window system places it.
    virtual QPoint screenPosition(const QWidget& widget) const = 0;

    // The capture view's area on the screen, found now, at the start of a grab. Sources
    // that cannot ask the window system find it on the screen itself and may raise
    // EScreenGrabError.
    virtual QRect locateView(QWidget& view) { return QRect(screenPosition(view), view.size()); }

    // The primary screen in screen pixels, whole and without task bars and panels.
    virtual QRect primaryScreenGeometry() const = 0;
    virtual QRect primaryAvailableGeometry() const = 0;

    // The pixels beneath the top-level window in a screen area, read while the window stays on
    // the screen, where the window system keeps the contents of covered windows; as grab
    // gives them. A null image where it cannot (the default): the caller then hides the window.
    virtual QImage grabBeneath(QWidget& window, const QRect& area) {
        (void)window;
        (void)area;
        return {};
    }

    // As grabBeneath, for reading the screen around the view (the map's scale bar): a part
    // that no window covers may come out white where the source cannot tell what the
    // screen shows there, rather than voiding the whole read.
    virtual QImage grabAround(QWidget& window, const QRect& area) {
        return grabBeneath(window, area);
    }

    // Following the map live: the screen beneath the window is read while the window stays
    // shown (grabBeneath), the capture view lets the mouse through to the window beneath, and
    // the source tells when what lies beneath changes. Why a source cannot:
    enum class LiveSupport {
        Available,
        NotOnThisDesktop, // the desktop offers no way (a screenshot portal is too slow for it)
        CannotExclude,    // the system cannot keep the window out of its own screen copy
        NoBeneathRead,    // the X server does not keep the windows' contents (no Composite)
    };
    virtual LiveSupport liveSupport() const { return LiveSupport::NotOnThisDesktop; }

    // Lets the mouse and the wheel through the top-level window's area `hole` (window
    // coordinates) to whatever lies beneath, and keeps the window above the others so that
    // a click beneath does not raise that over it. An empty hole takes every event again
    // and lets the window be stacked as before; a source whose styles for following are
    // costly to change (Windows) keeps them while it watches beneath (watchBeneath), and
    // then an empty hole only takes every event again.
    virtual void setInputHole(QWidget& window, const QRegion& hole) {
        (void)window;
        (void)hole;
    }

    // Calls `changed` from the event loop with a screen area (screen pixels) each time the
    // pixels beneath the top-level window may have changed there: drawn into, mapped,
    // unmapped, moved, restacked; also when the window itself is moved or resized. Not
    // polled: quiet beneath, no call. A null function stops watching.
    virtual void watchBeneath(QWidget& window, const std::function<void(const QRect&)>& changed) {
        (void)window;
        (void)changed;
    }

    // Hides the top-level window and returns once none of it is left on the screen.
    virtual void hideWindow(QWidget& window) = 0;

    // The pixels of a screen area, one per screen pixel, in QImage::Format_RGB32; the parts
    // that lie outside every screen are white. Raises EScreenGrabError when the screen
    // cannot be read.
    virtual QImage grab(const QRect& area) = 0;
};
