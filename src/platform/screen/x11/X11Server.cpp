// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/x11/X11Server.h"

#include <cstring>

#include "platform/screen/x11/X11ShmPool.h"

#include <poll.h>
#include <string>
#include <xcb/damage.h>

namespace {

// Whether the root window's pixels come as 32-bit little-endian xRGB, Format_RGB32's layout.
bool rootIsRgb32(xcb_connection_t* c, const xcb_screen_t* screen) {
    if (screen->root_depth != 24 && screen->root_depth != 32)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Pixels go to QImage unconverted, so the byte order has to match as well as the colour masks.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool bits32 = false;
    // Depth and storage size differ: a server may pack depth 24 into 24 bits per pixel, while the
    // shared memory grabs count four bytes for each.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == screen->root_depth)
            bits32 = f.data->bits_per_pixel == 32;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return bits32 && v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                       v.data->blue_mask == 0xff;
    return false;
}

} // namespace

// Climbs from `window` one parent at a time, a round trip for each level. With a client inside a
// frame inside the root, the first pass moves up to the frame and the second finds the root as its
// parent, so the frame is the result.
X11Ancestry x11Ancestry(xcb_connection_t* c, xcb_window_t window) {
    X11Ancestry result;
    xcb_window_t current = window;
    // The bound ends the climb whatever the server answers. A window nested deeper gets a root but
    // no frame, so `frame` is the field that tells success.
    for (int depth = 0; depth < 32; ++depth) {
        const ReplyPtr tree(xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr));
        if (!tree)
            return result;
        result.root = tree->root;
        // Only the root has no parent; asked about the root, this gives the root itself as the
        // frame.
        if (tree->parent == result.root || tree->parent == XCB_NONE) {
            result.frame = current;
            return result;
        }
        current = tree->parent;
    }
    return result;
}

xcb_atom_t x11Atom(xcb_connection_t* c, const char* name) {
    const ReplyPtr reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool x11CompositorRuns(xcb_connection_t* c, int screenNumber) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    // The 1 asks for an existing atom only: a name the server has never seen cannot be an owned
    // selection, and asking leaves no new atom behind.
    const ReplyPtr atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const ReplyPtr owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

X11Server::X11Server() {
    c = xcb_connect(nullptr, nullptr);
    // xcb_connect gives an object even on failure, which still has to be released.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        c = nullptr;
        return;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    rgb32 = rootIsRgb32(c, screen);
    // Extension data belongs to the connection's cache and must not be freed, hence no ReplyPtr
    // here.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (damage && damage->present) {
        const ReplyPtr version(xcb_damage_query_version_reply(
            c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        if (version)
            damageEvent = damage->first_event;
    }
    const xcb_query_extension_reply_t* shmExtension = xcb_get_extension_data(c, &xcb_shm_id);
    shm = shmExtension && shmExtension->present;
}

X11Server::~X11Server() {
    m_pool.reset(); // detaches its segments while the connection is still there
    if (c)
        xcb_disconnect(c);
}

// Needs a live connection. Sends nothing itself, so requests whose events are awaited must have
// been flushed before.
bool X11Server::readDamage(QRegion& damaged, int waitMs) {
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    bool any = false;
    for (;;) {
        // Xcb's own queue is asked before the socket: an event already read into it would not wake
        // poll().
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (any || waitMs <= 0 || poll(&fd, 1, waitMs) <= 0)
                return any;
            // Waits once at most. With `waitMs` 20 and only an unrelated event after 5 ms, that
            // event is dropped and the result is false at once.
            waitMs = 0;
            continue;
        }
        // The top bit marks events sent by another client and is masked off. Errors have type 0,
        // so without the test of `damageEvent` they would pass for damage where the extension is
        // absent.
        if (damageEvent && (event->response_type & 0x7f) == damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            damaged +=
                QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
            any = true;
        }
        std::free(event);
    }
}

QImage X11Server::shmGrab(xcb_drawable_t drawable, const QRect& area) {
    if (!c || !shm || !rgb32 || area.isEmpty())
        return {};
    if (!m_pool)
        m_pool = std::make_unique<X11ShmPool>(c);
    return m_pool->grab(drawable, area, QImage::Format_RGB32);
}

int X11Server::shmSegmentsMade() const {
    return m_pool ? m_pool->segmentsMade() : 0;
}

// X gives the position of the border's outer corner but the size without the border. At 10,20 with
// size 300x200 and border 2, the outer rectangle is 304x204 at 10,20 and `inside()` is 300x200 at
// 12,22.
X11Placement x11Placement(const xcb_get_geometry_reply_t& geometry) {
    const int border = geometry.border_width;
    return {
        QRect(geometry.x, geometry.y, geometry.width + 2 * border, geometry.height + 2 * border),
        border};
}

X11WindowsBelow::X11WindowsBelow(xcb_connection_t* c, xcb_window_t root, xcb_window_t top)
    : m_c(c) {
    const ReplyPtr tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return;
    m_answered = true;
    const xcb_window_t* children = xcb_query_tree_children(tree.reply);
    const int count = xcb_query_tree_children_length(tree.reply);
    // The server lists children bottom to top, so everything before `top` lies beneath it.
    for (int i = 0; i < count && !m_foundTop; ++i) {
        if (children[i] == top)
            m_foundTop = true;
        else
            m_windows.push_back(children[i]);
    }
    // All requests go out before any reply is awaited, which keeps this to one round trip.
    for (const xcb_window_t window : m_windows) {
        m_attributes.push_back(xcb_get_window_attributes(c, window));
        m_geometry.push_back(xcb_get_geometry(c, window));
    }
    m_read.assign(m_windows.size(), false);
}

X11WindowsBelow::~X11WindowsBelow() {
    for (size_t i = 0; i < m_windows.size(); ++i) {
        if (m_read[i])
            continue;
        // A reply never collected would otherwise stay in the connection's memory.
        xcb_discard_reply(m_c, m_attributes[i].sequence);
        xcb_discard_reply(m_c, m_geometry[i].sequence);
    }
}

std::optional<X11WindowsBelow::Shown> X11WindowsBelow::read(int i) {
    const auto at = size_t(i);
    if (m_read[at])
        return std::nullopt; // a reply can be had once
    m_read[at] = true;
    // Both replies are collected before either is tested: the window already counts as read, so
    // the destructor would not discard a leftover.
    const ReplyPtr attributes(xcb_get_window_attributes_reply(m_c, m_attributes[at], nullptr));
    const ReplyPtr geometry(xcb_get_geometry_reply(m_c, m_geometry[at], nullptr));
    if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
        attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
        return std::nullopt;
    return Shown{x11Placement(*geometry.reply), attributes->visual};
}
