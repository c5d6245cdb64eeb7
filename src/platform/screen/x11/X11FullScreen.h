// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <xcb/xcb.h>

// The full-screen window a point of the screen shows, on an X server: of the top-level
// windows other than `ownFrame`, the topmost one that shows at `at` (root coordinates), if
// the window it frames is in the full-screen state (_NET_WM_STATE_FULLSCREEN, as a browser
// after F11 or in kiosk mode). Returns that client window (the one carrying WM_STATE), or
// XCB_NONE.
//
// Window managers stack a focused full-screen window above every "keep above" window, so a
// click through the input hole onto a full-screen map would bury Ringwacht beneath it. They
// keep a transient window above its parent, in the parent's layer, though: the X11 screen
// source makes its window transient for this one while the hole is open.
xcb_window_t x11FullScreenAt(xcb_connection_t* c, xcb_window_t root, xcb_window_t ownFrame,
                             const QPoint& at);
