// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/x11/X11LayerChoice.h"

#include <optional>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <xcb/render.h>
#include <xcb/xcb.h>

struct X11Server;

// Reads what lies beneath a window without hiding it. With the Composite extension the X
// server keeps each top-level window's contents in a pixmap of its own and composes the screen
// from them (automatic redirection, as it does under any compositing manager); a window covered
// by another keeps its contents whole there and goes on drawing into them. This class asks for
// that on the server connection it is given, for as long as that connection lives, and
// composes with RENDER what the screen would show in an area if a given top-level window and
// everything above it were gone: the viewable windows beneath it in stacking order, over the
// root's background picture (the pixmap that desktops name in _XROOTPMAP_ID). A shaped window
// (SHAPE) counts only where its shape lets it show. A translucent window (a visual with alpha)
// is blended over what lies beneath it only while a compositing manager runs, as the screen
// then shows it; without one the server shows its colour channels as they are, and so does
// the grab.
//
// What it cannot know it leaves to the caller: a part of the area that no window beneath
// covers where the root has no background picture (unless the caller takes such parts as
// white), a window beneath with a border, a server without Composite 0.2 or RENDER 0.6.
class X11WindowsBeneath {
public:
    explicit X11WindowsBeneath(X11Server& server);
    ~X11WindowsBeneath();
    X11WindowsBeneath(const X11WindowsBeneath&) = delete;
    X11WindowsBeneath& operator=(const X11WindowsBeneath&) = delete;

    // Whether the server keeps the windows' contents for this connection.
    bool active() const { return m_active; }

    // What a part of the area shows that no window beneath covers, where the root has no
    // background picture: the server's own fill, which no client can read (the grab gives
    // nothing), or white. A desktop that leaves parts bare and publishes no picture is
    // common (a browser window that is not maximised, a background a compositor draws).
    enum class BareParts { Unknown, White };

    // The pixels of `area` (root coordinates) beneath the top-level window `topLevel` (the
    // window manager's frame, a direct child of the root), Format_RGB32. Parts beyond the root
    // are white, and so are bare parts where `bare` says so. A null image when the area
    // cannot be accounted for, see above.
    // `listing`, where someone follows the root's structure (X11BeneathWatch::listing): while
    // it stays the same, the windows beneath are not asked again; that saves the grab its
    // round trips but the one read.
    QImage grab(xcb_window_t topLevel, const QRect& area, std::optional<quint64> listing = {},
                BareParts bare = BareParts::Unknown);

    // How many windows beneath the last grab composed.
    int lastWindowsComposed() const { return m_lastWindows; }

private:
    // The layers beneath topLevel for the part of the area on the root; nothing when the
    // window is not a child of the root or the server does not answer.
    // `blended`: translucent windows are layers over what lies beneath, else opaque ones.
    std::optional<LayerChoice> layersBeneath(xcb_window_t topLevel, const QRect& onRoot,
                                             bool blended);
    QImage grabFrom(const std::optional<LayerChoice>& choice, const QRect& area,
                    const QRect& rootArea, BareParts bare);
    // Whether a compositing manager owns the first screen's _NET_WM_CM_S0 now.
    bool compositorRuns();
    QImage readAlone(const LayerChoice& choice, const QRect& area);
    QImage compose(const LayerChoice& choice, xcb_pixmap_t background, const QRect& area,
                   const QRect& rootArea);
    xcb_pixmap_t backgroundPixmap();
    // The pixmap the layers are composed on and its picture, kept from grab to grab while the
    // area's size stays (a new pixmap of a screen's size costs the server a fresh allocation).
    xcb_render_picture_t composeTarget(const QSize& size);
    void freeComposeTarget();

    X11Server& m_server;
    bool m_active = false;
    bool m_shape = false; // the server has SHAPE: windows may show less than their rectangle
    xcb_atom_t m_rootPixmapAtom = XCB_NONE;
    xcb_atom_t m_compositorSelection = XCB_NONE;
    uint32_t m_rootFormat = 0;
    QHash<uint32_t, uint32_t> m_formatOfVisual;
    QHash<uint32_t, bool> m_formatHasAlpha;
    int m_lastWindows = 0;
    xcb_pixmap_t m_composePixmap = XCB_NONE;
    xcb_render_picture_t m_composePicture = XCB_NONE;
    QSize m_composeSize;
    // What the last grab learnt of the windows beneath, and for which listing and place.
    struct KnownLayers {
        quint64 listing = 0;
        xcb_window_t topLevel = XCB_NONE;
        QRect onRoot;
        std::optional<LayerChoice> choice;
    };
    std::optional<KnownLayers> m_known;
};
