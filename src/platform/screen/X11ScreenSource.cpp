#include "platform/screen/X11ScreenSource.h"

#include <cstdint>
#include <cstdlib>
#include <poll.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/damage.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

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

xcb_connection_t* qtConnection() {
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
        const ReplyPtr tree(xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr));
        if (!tree)
            return result;
        result.root = tree->root;
        if (tree->parent == result.root || tree->parent == XCB_NONE) {
            result.frame = current;
            return result;
        }
        current = tree->parent;
    }
    return result;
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

// A compositing manager owns the selection _NET_WM_CM_S<screen>.
bool compositorRuns(xcb_connection_t* c, int screenNumber) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    const ReplyPtr atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const ReplyPtr owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

// Whether the root window's pixels come as 32-bit little-endian xRGB, Format_RGB32's layout.
bool rootIsRgb32(xcb_connection_t* c, const xcb_screen_t* screen) {
    if (screen->root_depth != 24 && screen->root_depth != 32)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool bits32 = false;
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

// The source's own connection to the X server: the damage it watches arrives there and
// nowhere else, and its grabs do not wait behind the program's own requests.
struct X11ScreenSource::Server {
    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr;
    uint8_t damageEvent = 0; // DAMAGE's first event code; 0 without DAMAGE
    bool shm = false;
    bool rgb32 = false;

    Server() {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            c = nullptr;
            return;
        }
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        rgb32 = rootIsRgb32(c, screen);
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
    ~Server() {
        if (c)
            xcb_disconnect(c);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Adds the damage events that have arrived (within `waitMs`) to `damaged`; true when
    // any arrived.
    bool readDamage(QRegion& damaged, int waitMs) {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        bool any = false;
        for (;;) {
            xcb_generic_event_t* event = xcb_poll_for_event(c);
            if (!event) {
                if (any || waitMs <= 0 || poll(&fd, 1, waitMs) <= 0)
                    return any;
                waitMs = 0;
                continue;
            }
            if ((event->response_type & 0x7f) == damageEvent + XCB_DAMAGE_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                damaged +=
                    QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
                any = true;
            }
            std::free(event);
        }
    }

    // The root window's pixels of `area` (inside the root), written by the server into a
    // shared memory segment of their own that the image then owns: no copy is made, and the
    // segment goes when the last copy of the image does. A null image when that fails.
    QImage shmGrab(const QRect& area) {
        const int line = area.width() * 4;
        const size_t bytes = size_t(line) * size_t(area.height());
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0)
            return {};
        void* memory = shmat(id, nullptr, 0);
        shmctl(id, IPC_RMID, nullptr);                     // freed once no one has it attached
        if (reinterpret_cast<std::intptr_t>(memory) == -1) // shmat failed
            return {};
        const xcb_shm_seg_t segment = xcb_generate_id(c);
        // The server writes the pixels: attached for writing on its side.
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_shm_attach_checked(c, segment, uint32_t(id), 0));
        bool got = false;
        if (!error) {
            const ReplyPtr reply(xcb_shm_get_image_reply(
                c,
                xcb_shm_get_image(c, screen->root, int16_t(area.x()), int16_t(area.y()),
                                  uint16_t(area.width()), uint16_t(area.height()), ~0U,
                                  XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                nullptr));
            got = bool(reply);
            xcb_shm_detach(c, segment);
            xcb_flush(c);
        }
        std::free(error);
        if (!got) {
            shmdt(memory);
            return {};
        }
        return QImage(
            static_cast<uchar*>(memory), area.width(), area.height(), line, QImage::Format_RGB32,
            [](void* attached) { shmdt(attached); }, memory);
    }
};

X11ScreenSource::X11ScreenSource() : m_server(std::make_unique<Server>()) {}

X11ScreenSource::~X11ScreenSource() = default;

void X11ScreenSource::hideWindow(QWidget& window) {
    xcb_connection_t* qt = qtConnection();
    Server& server = *m_server;
    if (!qt || !server.c || !window.windowHandle()) {
        QtScreenSource::hideWindow(window);
        return;
    }
    xcb_connection_t* c = server.c;
    // The frame must be known before hiding: the window manager reparents the client back
    // to the root window when it lets go of it.
    const auto client = static_cast<xcb_window_t>(window.winId());
    const Ancestry a = ancestry(c, client);
    const QRect frameArea = outerArea(c, a.frame, a.root)
                                .intersected(QRect(0, 0, server.screen->width_in_pixels,
                                                   server.screen->height_in_pixels));
    m_lastSawCompositor = compositorRuns(c, screenNumberOf(c, a.root));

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
        const bool released = !framed || ancestry(c, client).frame == client;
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
    Server& server = *m_server;
    if (!server.c || !server.shm || !server.rgb32)
        return QtScreenSource::grab(area);
    // Within one screen (the common case) the shared memory's copy is the picture.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(area)) {
            QImage pixels = server.shmGrab(area);
            return pixels.isNull() ? QtScreenSource::grab(area) : pixels;
        }
    }
    QImage result(area.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect part = area.intersected(screen->geometry());
        if (part.isEmpty())
            continue;
        const QImage pixels = server.shmGrab(part);
        if (pixels.isNull()) {
            painter.end();
            return QtScreenSource::grab(area);
        }
        painter.drawImage(part.topLeft() - area.topLeft(), pixels);
    }
    return result;
}
