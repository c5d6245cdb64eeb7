#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <QImage>
#include <QRect>
#include <QRegion>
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

// Whether a compositing manager runs on the screen of that number: it owns the selection
// _NET_WM_CM_S<screenNumber>.
bool x11CompositorRuns(xcb_connection_t* c, int screenNumber);
