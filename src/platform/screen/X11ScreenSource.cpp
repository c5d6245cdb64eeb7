#include "platform/screen/X11ScreenSource.h"

#include <cstdlib>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <string>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The root window and the top-level ancestor of `window` (the window manager's frame, or
// the window itself when no window manager runs).
struct Ancestry {
    xcb_window_t root = XCB_NONE;
    xcb_window_t frame = XCB_NONE;
};

Ancestry ancestry(xcb_connection_t* c, xcb_window_t window) {
    Ancestry result;
    xcb_window_t current = window;
    for (int depth = 0; depth < 32; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr);
        if (!tree)
            return result;
        result.root = tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == result.root || parent == XCB_NONE) {
            result.frame = current;
            return result;
        }
        current = parent;
    }
    return result;
}

bool isViewable(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes)
        return false; // destroyed
    const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

int screenNumberOf(xcb_connection_t* c, xcb_window_t root) {
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
         xcb_screen_next(&it), ++number) {
        if (it.data->root == root)
            return number;
    }
    return 0;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen>.
bool compositorRuns(xcb_connection_t* c, int screenNumber) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!owner)
        return false;
    const bool owned = owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace

void X11ScreenSource::hideWindow(QWidget& window) {
    xcb_connection_t* c = connection();
    if (!c || !window.windowHandle()) {
        QtScreenSource::hideWindow(window);
        return;
    }
    // The frame must be known before hiding: the window manager reparents the client back
    // to the root window when it lets go of it.
    const Ancestry a = ancestry(c, static_cast<xcb_window_t>(window.winId()));
    window.hide();
    xcb_flush(c);

    // Wait until the frame is off the screen and the window manager has let go of the
    // window (reparented it back to the root). A window shown again before that can end up
    // mapped without its frame, at the wrong place, as the manager finishes the old unmap.
    const auto client = static_cast<xcb_window_t>(window.winId());
    const bool framed = a.frame != XCB_NONE && a.frame != client;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < MaxUnmapWaitMs) {
        const bool frameGone = a.frame == XCB_NONE || !isViewable(c, a.frame);
        const bool released = !framed || ancestry(c, client).frame == client;
        if (frameGone && released)
            break;
        QThread::msleep(1);
    }
    m_lastUnmapWaitMs = waited.elapsed();

    m_lastSawCompositor = compositorRuns(c, screenNumberOf(c, a.root));
    QThread::msleep(m_lastSawCompositor ? CompositorSettleMs : SettleMs);
}

QImage X11ScreenSource::grab(const QRect& area) {
    QImage previous = QtScreenSource::grab(area);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < MaxStableWaitMs) {
        QThread::msleep(StableCheckMs);
        QImage next = QtScreenSource::grab(area);
        if (next == previous)
            return next;
        previous = std::move(next);
    }
    return previous;
}
