// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>
#include <xcb/xcb.h>

// Frees an xcb reply when it goes out of scope.
template <typename Reply> struct ReplyPtr {
    Reply* reply;
    explicit ReplyPtr(Reply* r) : reply(r) {}
    ~ReplyPtr() { std::free(reply); }
    ReplyPtr(const ReplyPtr&) = delete;
    ReplyPtr& operator=(const ReplyPtr&) = delete;
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

class X11ShmPool;

// The X11 screen source's own connection to the X server: the damage it watches arrives there
// and nowhere else, its grabs do not wait behind the program's own requests, and what it asks
// of the server (the windows' contents kept off the screen) lasts as long as it does. `c` is
// null when no server could be reached.
struct X11Server {
    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr; // the first screen
    uint8_t damageEvent = 0;        // DAMAGE's first event code; 0 without DAMAGE
    bool shm = false;               // MIT-SHM
    bool rgb32 = false;             // the root's pixels come in Format_RGB32's layout

    X11Server();
    ~X11Server();
    X11Server(const X11Server&) = delete;
    X11Server& operator=(const X11Server&) = delete;

    // Adds the damage events that have arrived (within `waitMs`) to `damaged`; true when any
    // arrived. Other events and errors are dropped.
    bool readDamage(QRegion& damaged, int waitMs);

    // The pixels of `area` of a drawable of the root's depth (the root window or a pixmap),
    // written by the server into a shared memory segment that the image then holds: no copy
    // is made, and the segment goes back to the connection's pool (X11ShmPool) when the last
    // copy of the image goes. `area` must lie inside the drawable. A null image when that
    // fails or the server lacks MIT-SHM or the root is not RGB32.
    QImage shmGrab(xcb_drawable_t drawable, const QRect& area);
    // How many shared memory segments the grabs have made in all.
    int shmSegmentsMade() const;

private:
    std::unique_ptr<X11ShmPool> m_pool;
};

// The root window and the top-level ancestor of `window` (the window manager's frame, or
// the window itself when no window manager runs); XCB_NONE where the window is gone.
struct X11Ancestry {
    xcb_window_t root = XCB_NONE;
    xcb_window_t frame = XCB_NONE;
};
X11Ancestry x11Ancestry(xcb_connection_t* c, xcb_window_t window);

// The atom of that name, made where the server has none yet; XCB_ATOM_NONE where the server
// does not answer. One round trip.
xcb_atom_t x11Atom(xcb_connection_t* c, const char* name);

// Whether a compositing manager runs on the screen of that number: it owns the selection
// _NET_WM_CM_S<screenNumber>.
bool x11CompositorRuns(xcb_connection_t* c, int screenNumber);

// A top-level window's place as the server gives it: its outer rectangle (border included)
// in its parent's coordinates, and the border's width.
struct X11Placement {
    QRect outer;
    int border = 0;
    QRect inside() const { return outer.adjusted(border, border, -border, -border); }
};
X11Placement x11Placement(const xcb_get_geometry_reply_t& geometry);

// The root's children beneath a top-level window, bottom to top, with their attributes and
// geometry asked for all at once: one round trip for the lot, however many are read, in any
// order. Replies not read are dropped when it goes.
class X11WindowsBelow {
public:
    // `top` that is not a child of the root (or XCB_NONE): all of the root's children.
    X11WindowsBelow(xcb_connection_t* c, xcb_window_t root, xcb_window_t top);
    ~X11WindowsBelow();
    X11WindowsBelow(const X11WindowsBelow&) = delete;
    X11WindowsBelow& operator=(const X11WindowsBelow&) = delete;

    bool answered() const { return m_answered; } // the server listed the root's children
    bool foundTop() const { return m_foundTop; }
    int count() const { return int(m_windows.size()); }
    xcb_window_t window(int i) const { return m_windows[size_t(i)]; }

    // Window i where it shows (viewable, InputOutput); nothing for one that does not or went.
    // Each window is read once.
    struct Shown {
        X11Placement placement;
        xcb_visualid_t visual = 0;
    };
    std::optional<Shown> read(int i);

private:
    xcb_connection_t* m_c;
    std::vector<xcb_window_t> m_windows;
    std::vector<xcb_get_window_attributes_cookie_t> m_attributes;
    std::vector<xcb_get_geometry_cookie_t> m_geometry;
    std::vector<bool> m_read;
    bool m_answered = false;
    bool m_foundTop = false;
};
