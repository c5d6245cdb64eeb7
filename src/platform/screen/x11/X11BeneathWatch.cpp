// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/x11/X11BeneathWatch.h"

#include <QSocketNotifier>
#include <vector>

// Turns X events into root-coordinate rectangles for the callback. The constructor subscribes to
// structure events and makes a first listing; readEvents then drains the queue, passing on drawing
// at once and calling relist when the structure changed. relist compares the server's present
// windows with m_watched, reports the differences and replaces the stored state. Without a
// connection or DAMAGE, m_active stays false and nothing runs.
X11BeneathWatch::X11BeneathWatch(xcb_window_t client, Changed changed)
    : m_changed(std::move(changed)), m_client(client) {
    xcb_connection_t* c = m_server.c;
    if (!c || !m_server.damageEvent)
        return;
    // Selected before the first listing, so a window that changes while it is being made leaves an
    // event in the queue.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_server.screen->root, XCB_CW_EVENT_MASK, &mask);
    m_active = true;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (shape && shape->present)
        m_shapeEvent = shape->first_event;
    // With m_watched still empty, every window found counts as new, so the callback already runs
    // inside the constructor, before the owner holds a pointer to this watch.
    relist({});
    m_notifier =
        new QSocketNotifier(qintptr(xcb_get_file_descriptor(c)), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    // Events may already wait in the connection's queue, read there during the round trips.
    readEvents();
}

X11BeneathWatch::~X11BeneathWatch() {
    if (!m_active)
        return;
    for (const Watched& watched : std::as_const(m_watched))
        xcb_damage_destroy(m_server.c, watched.damage);
    xcb_flush(m_server.c);
}

void X11BeneathWatch::readEvents() {
    if (!m_active)
        return;
    xcb_connection_t* c = m_server.c;
    QList<xcb_window_t> touched;
    bool structure = false;
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            // Structure events are gathered until the queue is empty, so a burst costs one
            // listing; the loop ends only when a pass brought none.
            if (!structure)
                break;
            // Listing the windows again makes round trips, during which more events may come.
            relist(touched);
            touched.clear();
            structure = false;
            continue;
        }
        // The top bit marks events sent by another client: 150 (128 + 22) becomes 22,
        // XCB_CONFIGURE_NOTIFY.
        const uint8_t type = event->response_type & 0x7f;
        if (type == m_server.damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            const auto it = m_watched.constFind(notify->drawable);
            if (it != m_watched.cend() && m_changed) {
                const QRect drawn(notify->area.x, notify->area.y, notify->area.width,
                                  notify->area.height);
                // A drawing at (10, 20) in a window whose area starts at (100, 50) is reported at
                // (110, 70), its size unchanged.
                m_changed(drawn.translated(it->area.topLeft()));
            }
        } else if (type == XCB_CONFIGURE_NOTIFY || type == XCB_MAP_NOTIFY ||
                   type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY ||
                   type == XCB_REPARENT_NOTIFY || type == XCB_CIRCULATE_NOTIFY ||
                   type == XCB_CREATE_NOTIFY) {
            // Each of these events names the window it is about at the same place.
            touched << reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            structure = true;
        } else if (m_shapeEvent && type == m_shapeEvent + XCB_SHAPE_NOTIFY) {
            touched << reinterpret_cast<xcb_shape_notify_event_t*>(event)->affected_window;
            structure = true;
        }
        std::free(event);
    }
    xcb_flush(c);
}

void X11BeneathWatch::relist(const QList<xcb_window_t>& touched) {
    // Counted before anything can fail or be reported, so a callback that compares listing()
    // already sees the new number.
    ++m_listing;
    xcb_connection_t* c = m_server.c;
    const xcb_window_t root = m_server.screen->root;
    const X11Ancestry ancestry = x11Ancestry(c, m_client);
    X11WindowsBelow below(c, root, ancestry.frame);
    // The old windows and frame stay in place, and the next structure event tries again.
    if (!below.answered())
        return;
    QHash<xcb_window_t, Watched> now;
    for (int i = 0; i < below.count(); ++i) {
        const std::optional<X11WindowsBelow::Shown> shown = below.read(i);
        if (!shown)
            continue;
        const xcb_window_t window = below.window(i);
        Watched watched{XCB_NONE, shown->placement.outer};
        const auto old = m_watched.constFind(window);
        if (old != m_watched.cend()) {
            // The damage object is carried over; a second one would report each drawing twice.
            watched.damage = old->damage;
        } else {
            watched.damage = xcb_generate_id(c);
            xcb_damage_create(c, watched.damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            if (m_shapeEvent)
                xcb_shape_select_input(c, window, 1);
        }
        now.insert(window, watched);
    }

    QRegion changed;
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        const auto kept = now.constFind(it.key());
        if (kept == now.cend()) {
            // Gone or above the frame now; a destroyed window took its damage object along,
            // and destroying that again only gives an error event, which is dropped.
            xcb_damage_destroy(c, it->damage);
            if (m_shapeEvent)
                xcb_shape_select_input(c, it.key(), 0);
            changed += it->area;
        } else if (kept->area != it->area || touched.contains(it.key())) {
            // A window restacked or reshaped in place has equal areas, so only its entry in
            // touched gets it reported.
            changed += it->area;
            changed += kept->area;
        }
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!m_watched.contains(it.key()))
            changed += it->area;

    const ReplyPtr frameGeometry(
        ancestry.frame == XCB_NONE
            ? nullptr
            : xcb_get_geometry_reply(c, xcb_get_geometry(c, ancestry.frame), nullptr));
    // Without a frame or an answer the area is empty, which still reports the place the frame had
    // before.
    const QRect frameArea = frameGeometry ? x11Placement(*frameGeometry.reply).outer : QRect();
    if (ancestry.frame != m_frame || frameArea != m_frameArea) {
        changed += m_frameArea;
        changed += frameArea;
    }
    // Stored before the callbacks run, so one that calls readEvents again compares with this
    // listing; the loop below walks a local region that such a call cannot change.
    m_frame = ancestry.frame;
    m_frameArea = frameArea;
    m_watched = std::move(now);
    xcb_flush(c);
    if (m_changed)
        for (const QRect& part : changed)
            m_changed(part);
}
