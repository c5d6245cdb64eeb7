// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/x11/X11ScreenSource.h"

#include "platform/screen/ScreenCanvas.h"
#include "platform/screen/x11/X11BeneathWatch.h"
#include "platform/screen/x11/X11FullScreen.h"
#include "platform/screen/x11/X11Server.h"
#include "platform/screen/x11/X11WindowsBeneath.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>
#include <xcb/damage.h>
#include <xcb/shape.h>

namespace {

xcb_connection_t* qtConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool isViewable(xcb_connection_t* c, xcb_window_t window) {
    const ReplyPtr attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The window's outer area (with its border) in root coordinates.
QRect outerArea(xcb_connection_t* c, xcb_window_t window, xcb_window_t root) {
    const ReplyPtr geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return {};
    const ReplyPtr origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!origin)
        return {};
    const int border = geometry->border_width;
    return {origin->dst_x - border, origin->dst_y - border, geometry->width + 2 * border,
            geometry->height + 2 * border};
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

// The part of `area` outside every screen (between screens of different sizes) is white, as
// Qt's grab leaves it.
void whitenBeyondScreens(QImage& pixels, const QRect& area) {
    QRegion beyond(area);
    for (const QScreen* screen : QGuiApplication::screens())
        beyond -= screen->geometry();
    if (beyond.isEmpty())
        return;
    QPainter painter(&pixels);
    for (const QRect& part : beyond)
        painter.fillRect(part.translated(-area.topLeft()), Qt::white);
}

} // namespace

X11ScreenSource::X11ScreenSource() : m_server(std::make_unique<X11Server>()) {
    if (qEnvironmentVariable("RINGWACHT_X11_GRAB") != QLatin1String("hide"))
        m_beneath = std::make_unique<X11WindowsBeneath>(*m_server);
}

X11ScreenSource::~X11ScreenSource() = default;

void X11ScreenSource::hideWindow(QWidget& window) {
    xcb_connection_t* qt = qtConnection();
    X11Server& server = *m_server;
    if (!qt || !server.c || !window.windowHandle()) {
        QtScreenSource::hideWindow(window);
        return;
    }
    xcb_connection_t* c = server.c;
    // The frame must be known before hiding: the window manager reparents the client back
    // to the root window when it lets go of it.
    const auto client = static_cast<xcb_window_t>(window.winId());
    const X11Ancestry a = x11Ancestry(c, client);
    const QRect frameArea = outerArea(c, a.frame, a.root)
                                .intersected(QRect(0, 0, server.screen->width_in_pixels,
                                                   server.screen->height_in_pixels));
    m_lastSawCompositor = x11CompositorRuns(c, screenNumberOf(c, a.root));

    // Everything drawn on the screen from now on is reported; the round trip makes sure the
    // server watches before the window goes.
    xcb_damage_damage_t damage = XCB_NONE;
    if (server.damageEvent) {
        damage = xcb_generate_id(c);
        xcb_damage_create(c, damage, a.root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    QElapsedTimer waited;
    waited.start();
    window.hide();
    xcb_flush(qt);

    // The frame off the screen and the window manager done with the window. A window shown
    // again before the manager has let go of it can end up mapped without its frame, at the
    // wrong place, as the manager finishes the old unmap.
    const bool framed = a.frame != XCB_NONE && a.frame != client;
    QRegion damaged;
    while (waited.elapsed() < MaxUnmapWaitMs) {
        const bool frameGone = a.frame == XCB_NONE || !isViewable(c, a.frame);
        const bool released = !framed || x11Ancestry(c, client).frame == client;
        if (frameGone && released)
            break;
        if (damage != XCB_NONE)
            server.readDamage(damaged, 1);
        else
            QThread::msleep(1);
    }
    m_lastUnmapWaitMs = waited.elapsed();

    if (damage == XCB_NONE) {
        QThread::msleep(m_lastSawCompositor ? FallbackCompositorSettleMs : FallbackSettleMs);
        m_lastSettleMs = waited.elapsed() - m_lastUnmapWaitMs;
        return;
    }
    // The windows beneath (or the compositor) draw what the frame covered: wait until all of
    // its area has been drawn and then nothing more for a moment.
    const int quietMs = m_lastSawCompositor ? CompositorQuietMs : QuietMs;
    QElapsedTimer quiet;
    quiet.start();
    while (waited.elapsed() - m_lastUnmapWaitMs < MaxSettleMs) {
        const bool covered = frameArea.isEmpty() || (QRegion(frameArea) - damaged).isEmpty();
        const int left = quietMs - int(quiet.elapsed());
        if (covered && left <= 0)
            break;
        if (server.readDamage(damaged, covered ? left : quietMs))
            quiet.restart();
    }
    xcb_damage_destroy(c, damage);
    xcb_flush(c);
    QRegion drop;
    server.readDamage(drop, 0);
    m_lastSettleMs = waited.elapsed() - m_lastUnmapWaitMs;
}

QImage X11ScreenSource::grab(const QRect& area) {
    X11Server& server = *m_server;
    if (!server.c || !server.shm || !server.rgb32)
        return QtScreenSource::grab(area);
    // Within one screen (the common case) the shared memory's copy is the picture.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(area)) {
            QImage pixels = server.shmGrab(server.screen->root, area);
            return pixels.isNull() ? QtScreenSource::grab(area) : pixels;
        }
    }
    const QImage result = grabScreensOntoWhite(
        area, [&server](QScreen&, const QRect& part, QImage& canvas, const QPoint& at) {
            const QImage pixels = server.shmGrab(server.screen->root, part);
            if (pixels.isNull())
                return false;
            placePart(canvas, at, pixels);
            return true;
        });
    return result.isNull() ? QtScreenSource::grab(area) : result;
}

bool X11ScreenSource::keepsContentsBeneath() const {
    return m_beneath && m_beneath->active();
}

QImage X11ScreenSource::grabBeneath(QWidget& window, const QRect& area) {
    return readBeneath(window, area, false);
}

QImage X11ScreenSource::grabAround(QWidget& window, const QRect& area) {
    return readBeneath(window, area, true);
}

QImage X11ScreenSource::readBeneath(QWidget& window, const QRect& area, bool bareAsWhite) {
    m_lastWindowsComposed = 0;
    if (!keepsContentsBeneath() || !window.windowHandle())
        return {};
    // While following live the watch keeps count of the root's structure: what was learnt of
    // the windows beneath and of the own frame holds until it changes. The events that have
    // arrived are read first, so that count is as new as can be known without asking.
    std::optional<quint64> listing;
    if (m_watch && m_watch->active()) {
        m_watch->readEvents();
        listing = m_watch->listing();
    }
    const auto client = static_cast<xcb_window_t>(window.winId());
    if (!listing || !m_knownAncestry || m_knownAncestry->listing != *listing ||
        m_knownAncestry->client != client) {
        const X11Ancestry found = x11Ancestry(m_server->c, client);
        m_knownAncestry = KnownAncestry{listing.value_or(0), client, found.root, found.frame};
    }
    const X11Ancestry a{m_knownAncestry->root, m_knownAncestry->frame};
    if (!listing)
        m_knownAncestry.reset();
    if (a.root != m_server->screen->root || a.frame == XCB_NONE)
        return {};
    QImage pixels = m_beneath->grab(a.frame, area, listing,
                                    bareAsWhite ? X11WindowsBeneath::BareParts::White
                                                : X11WindowsBeneath::BareParts::Unknown);
    if (pixels.isNull())
        return {};
    m_lastWindowsComposed = m_beneath->lastWindowsComposed();
    whitenBeyondScreens(pixels, area);
    return pixels;
}

ScreenSource::LiveSupport X11ScreenSource::liveSupport() const {
    return keepsContentsBeneath() && m_server->damageEvent ? LiveSupport::Available
                                                           : LiveSupport::NoBeneathRead;
}

void X11ScreenSource::setInputHole(QWidget& window, const QRegion& hole) {
    xcb_connection_t* c = m_server->c;
    if (!c || !window.windowHandle())
        return;
    const auto client = static_cast<xcb_window_t>(window.winId());
    if (hole.isEmpty()) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, client, 0, 0, XCB_NONE);
    } else {
        // Far enough around the window for any frame, within the protocol's 16-bit range.
        constexpr int Reach = 4096;
        const QRect around(-Reach, -Reach, window.width() + 2 * Reach, window.height() + 2 * Reach);
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& part : QRegion(around) - hole)
            rectangles.push_back({int16_t(part.x()), int16_t(part.y()), uint16_t(part.width()),
                                  uint16_t(part.height())});
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             client, 0, 0, uint32_t(rectangles.size()), rectangles.data());
    }
    keepAbove(client, !hole.isEmpty());
    m_holeOpen = !hole.isEmpty();
    m_holeMiddle = hole.boundingRect().center();
    keepOverFullScreen(window);
    xcb_flush(c);
}

// While the hole is open: transient for the full-screen window beneath the view's middle, if
// there is one, and for nothing otherwise. Set again each time it is looked at: Qt clears the
// hint when it shows the window.
void X11ScreenSource::keepOverFullScreen(QWidget& window) {
    xcb_connection_t* c = m_server->c;
    const auto client = static_cast<xcb_window_t>(window.winId());
    xcb_window_t target = XCB_NONE;
    if (m_holeOpen) {
        const X11Ancestry a = x11Ancestry(c, client);
        if (a.frame != XCB_NONE)
            target = x11FullScreenAt(c, a.root, a.frame, screenPosition(window) + m_holeMiddle);
    }
    if (target == XCB_NONE && m_transientFor == XCB_NONE)
        return;
    if (target != XCB_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, client, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &target);
    else
        xcb_delete_property(c, client, XCB_ATOM_WM_TRANSIENT_FOR);
    m_transientFor = target;
    xcb_flush(c);
}

// Asks the window manager to keep the window above the others, or no longer
// (_NET_WM_STATE_ABOVE). Not through Qt's window flags: a flag changed on the QWindow behind
// the widget's back makes Qt frame the window anew the next time it is shown. A window the
// manager has not framed yet (just mapped, as at start) may not be managed yet either: it
// gets the state in its property too, which the manager reads when it takes the window.
void X11ScreenSource::keepAbove(uint32_t client, bool above) {
    xcb_connection_t* c = m_server->c;
    const xcb_window_t root = m_server->screen->root;
    const xcb_atom_t state = x11Atom(c, "_NET_WM_STATE");
    const xcb_atom_t stateAbove = x11Atom(c, "_NET_WM_STATE_ABOVE");
    if (state == XCB_ATOM_NONE || stateAbove == XCB_ATOM_NONE)
        return;
    const ReplyPtr tree(xcb_query_tree_reply(c, xcb_query_tree(c, client), nullptr));
    if (tree && tree->parent == root) {
        const ReplyPtr property(xcb_get_property_reply(
            c, xcb_get_property(c, 0, client, state, XCB_ATOM_ATOM, 0, 64), nullptr));
        std::vector<xcb_atom_t> states;
        if (property && property->format == 32) {
            const auto* value =
                static_cast<const xcb_atom_t*>(xcb_get_property_value(property.reply));
            states.assign(value, value + xcb_get_property_value_length(property.reply) / 4);
        }
        states.erase(std::remove(states.begin(), states.end(), stateAbove), states.end());
        if (above)
            states.push_back(stateAbove);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, client, state, XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.data());
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = state;
    message.data.data32[0] = above ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    message.data.data32[1] = stateAbove;
    message.data.data32[3] = 1; // asked by a normal application
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

void X11ScreenSource::watchBeneath(QWidget& window,
                                   const std::function<void(const QRect&)>& changed) {
    m_watch.reset();
    if (!changed || !window.windowHandle())
        return;
    // The windows beneath changed place or order: a full-screen window may have come or gone
    // beneath the view, or been raised over the window.
    m_watch = std::make_unique<X11BeneathWatch>(
        static_cast<xcb_window_t>(window.winId()), [this, &window, changed](const QRect& area) {
            if (m_watch && m_watch->listing() != m_listingSeen) {
                m_listingSeen = m_watch->listing();
                keepOverFullScreen(window);
            }
            changed(area);
        });
}
