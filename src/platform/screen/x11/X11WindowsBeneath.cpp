// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/x11/X11WindowsBeneath.h"

#include "platform/screen/x11/X11Server.h"

#include <cstring>
#include <QRegion>
#include <vector>
#include <xcb/composite.h>
#include <xcb/render.h>
#include <xcb/shape.h>

namespace {

bool versionAtLeast(uint32_t major, uint32_t minor, uint32_t wantMajor, uint32_t wantMinor) {
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

// Both extensions answer only once a client has asked for their version.
bool compositeVersionAtLeast(xcb_connection_t* c, uint32_t major, uint32_t minor) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_composite_id);
    if (!extension || !extension->present)
        return false;
    const ReplyPtr version(xcb_composite_query_version_reply(
        c, xcb_composite_query_version(c, XCB_COMPOSITE_MAJOR_VERSION, XCB_COMPOSITE_MINOR_VERSION),
        nullptr));
    return version && versionAtLeast(version->major_version, version->minor_version, major, minor);
}

bool renderVersionAtLeast(xcb_connection_t* c, uint32_t major, uint32_t minor) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_render_id);
    if (!extension || !extension->present)
        return false;
    const ReplyPtr version(xcb_render_query_version_reply(
        c, xcb_render_query_version(c, XCB_RENDER_MAJOR_VERSION, XCB_RENDER_MINOR_VERSION),
        nullptr));
    return version && versionAtLeast(version->major_version, version->minor_version, major, minor);
}

// A picture on a drawable; XCB_NONE when the server refuses it (the window has gone).
xcb_render_picture_t createPicture(xcb_connection_t* c, xcb_drawable_t drawable, uint32_t format,
                                   uint32_t valueMask, const uint32_t* values) {
    const xcb_render_picture_t picture = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_render_create_picture_checked(c, picture, drawable, format, valueMask, values));
    if (error) {
        std::free(error);
        return XCB_NONE;
    }
    return picture;
}

} // namespace

X11WindowsBeneath::X11WindowsBeneath(X11Server& server) : m_server(server) {
    xcb_connection_t* c = server.c;
    if (!c || !server.shm || !server.rgb32)
        return;
    // Composite 0.2 lets a picture read a redirected window's own contents; RENDER 0.6 has
    // the repeat attribute the tiled background needs.
    if (!compositeVersionAtLeast(c, 0, 2) || !renderVersionAtLeast(c, 0, 6))
        return;

    const ReplyPtr formats(
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!formats)
        return;
    for (auto f = xcb_render_query_pict_formats_formats_iterator(formats.reply); f.rem;
         xcb_render_pictforminfo_next(&f))
        m_formatHasAlpha.insert(f.data->id, f.data->direct.alpha_mask != 0);
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.reply); s.rem;
         xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem;
             xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem;
                 xcb_render_pictvisual_next(&v))
                m_formatOfVisual.insert(v.data->visual, v.data->format);
    m_rootFormat = m_formatOfVisual.value(server.screen->root_visual, 0);
    if (m_rootFormat == 0)
        return;

    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    m_shape = shape && shape->present;

    m_rootPixmapAtom = x11Atom(c, "_XROOTPMAP_ID");
    // The selection of the first screen, ours.
    m_compositorSelection = x11Atom(c, "_NET_WM_CM_S0");

    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_composite_redirect_subwindows_checked(
                                 c, server.screen->root, XCB_COMPOSITE_REDIRECT_AUTOMATIC));
    m_active = error == nullptr;
    std::free(error);
}

bool X11WindowsBeneath::compositorRuns() {
    xcb_connection_t* c = m_server.c;
    if (m_compositorSelection == XCB_NONE)
        return false;
    const ReplyPtr owner(xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, m_compositorSelection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

// The root's background picture as desktops publish it; XCB_NONE when there is none or it
// is not of the root's depth.
xcb_pixmap_t X11WindowsBeneath::backgroundPixmap() {
    xcb_connection_t* c = m_server.c;
    if (m_rootPixmapAtom == XCB_NONE)
        return XCB_NONE;
    const ReplyPtr property(xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_server.screen->root, m_rootPixmapAtom, XCB_ATOM_PIXMAP, 0, 1),
        nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.reply) < 4)
        return XCB_NONE;
    xcb_pixmap_t pixmap = XCB_NONE;
    std::memcpy(&pixmap, xcb_get_property_value(property.reply), sizeof pixmap);
    const ReplyPtr geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr));
    if (!geometry || geometry->depth != m_server.screen->root_depth || geometry->width == 0 ||
        geometry->height == 0)
        return XCB_NONE;
    return pixmap;
}

QImage X11WindowsBeneath::grab(xcb_window_t topLevel, const QRect& area,
                               std::optional<quint64> listing, BareParts bare) {
    m_lastWindows = 0;
    if (!m_active || area.isEmpty())
        return {};
    const QRect rootArea(0, 0, m_server.screen->width_in_pixels, m_server.screen->height_in_pixels);
    const QRect onRoot = area.intersected(rootArea);
    if (!listing) {
        m_known.reset();
        return grabFrom(layersBeneath(topLevel, onRoot, compositorRuns()), area, rootArea, bare);
    }
    // A compositing manager starting or leaving creates or destroys the window that owns its
    // selection: a new listing too.
    if (!m_known || m_known->listing != *listing || m_known->topLevel != topLevel ||
        m_known->onRoot != onRoot)
        m_known = KnownLayers{*listing, topLevel, onRoot,
                              layersBeneath(topLevel, onRoot, compositorRuns())};
    return grabFrom(m_known->choice, area, rootArea, bare);
}

QImage X11WindowsBeneath::grabFrom(const std::optional<LayerChoice>& choice, const QRect& area,
                                   const QRect& rootArea, BareParts bare) {
    if (!choice || choice->unknown)
        return {};
    QImage alone = readAlone(*choice, area);
    if (!alone.isNull())
        return alone;
    const xcb_pixmap_t background = choice->uncovered.isEmpty() ? XCB_NONE : backgroundPixmap();
    if (!choice->uncovered.isEmpty() && background == XCB_NONE && bare != BareParts::White)
        return {};
    return compose(*choice, background, area, rootArea);
}

// Where one opaque window of the root's format shows in all of the area (a browser under a
// map, the common case), the server's copy of its contents is read as it is: one copy of the
// pixels instead of two. Its pixmap includes the window's border.
QImage X11WindowsBeneath::readAlone(const LayerChoice& choice, const QRect& area) {
    if (choice.layers.size() != 1 || !choice.uncovered.isEmpty())
        return {};
    const BeneathLayer& layer = choice.layers.front();
    if (layer.alpha || layer.format != m_rootFormat || !(QRegion(area) - layer.shown).isEmpty())
        return {};
    xcb_connection_t* c = m_server.c;
    const xcb_pixmap_t contents = xcb_generate_id(c);
    xcb_composite_name_window_pixmap(c, layer.window, contents);
    const QPoint origin = layer.inside.topLeft() - QPoint(layer.border, layer.border);
    QImage pixels = m_server.shmGrab(contents, area.translated(-origin));
    xcb_free_pixmap(c, contents);
    xcb_flush(c);
    // Errors of requests on a window that went meanwhile arrive as events; none are kept.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        std::free(event);
    if (!pixels.isNull())
        m_lastWindows = 1;
    return pixels;
}

// The root's children below the window, asked for all at once and read from the top down
// only as far as the choice needs them; the rest of the replies are dropped.
std::optional<LayerChoice> X11WindowsBeneath::layersBeneath(xcb_window_t topLevel,
                                                            const QRect& onRoot, bool blended) {
    xcb_connection_t* c = m_server.c;
    X11WindowsBelow below(c, m_server.screen->root, topLevel);
    if (!below.answered() || !below.foundTop())
        return std::nullopt;
    std::vector<xcb_shape_get_rectangles_cookie_t> shapeCookies;
    if (m_shape)
        for (int i = 0; i < below.count(); ++i)
            shapeCookies.push_back(
                xcb_shape_get_rectangles(c, below.window(i), XCB_SHAPE_SK_BOUNDING));

    int i = below.count();
    const auto nextDown = [&]() -> std::optional<WindowBeneath> {
        if (i == 0)
            return std::nullopt;
        --i;
        const std::optional<X11WindowsBelow::Shown> shown = below.read(i);
        const ReplyPtr shape(
            m_shape ? xcb_shape_get_rectangles_reply(c, shapeCookies[size_t(i)], nullptr)
                    : nullptr);
        WindowBeneath window;
        window.window = below.window(i);
        if (!shown)
            return window;
        window.viewable = true;
        window.border = shown->placement.border;
        window.inside = shown->placement.inside();
        if (shape) {
            QRegion bounding;
            const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(shape.reply);
            const int rectCount = xcb_shape_get_rectangles_rectangles_length(shape.reply);
            for (int r = 0; r < rectCount; ++r)
                bounding += QRect(window.inside.x() + rects[r].x, window.inside.y() + rects[r].y,
                                  rects[r].width, rects[r].height);
            window.boundingShape = bounding;
        }
        window.format = m_formatOfVisual.value(shown->visual, 0);
        // Only a compositing manager blends a translucent window over what lies beneath.
        // Without one the server puts its colour channels on the screen as they are, as it
        // does an opaque window's.
        window.alpha = blended && m_formatHasAlpha.value(window.format, false);
        return window;
    };
    LayerChoice choice = chooseLayers(onRoot, nextDown);
    if (m_shape)
        while (i > 0)
            xcb_discard_reply(c, shapeCookies[size_t(--i)].sequence);
    return choice;
}

// The layers composed bottom up over the background into a pixmap the size of the area,
// then read in one go.
QImage X11WindowsBeneath::compose(const LayerChoice& choice, xcb_pixmap_t background,
                                  const QRect& area, const QRect& rootArea) {
    xcb_connection_t* c = m_server.c;
    // Every pixel of the target is drawn below: white beyond the root, the background where
    // no window is (white without one), the windows over it.
    const xcb_render_picture_t target = composeTarget(area.size());
    bool complete = target != XCB_NONE;
    const QRect onRoot = area.intersected(rootArea);
    const bool bareWhite = background == XCB_NONE && !choice.uncovered.isEmpty();
    if (complete && (onRoot != area || bareWhite)) {
        const xcb_render_color_t white{0xffff, 0xffff, 0xffff, 0xffff};
        const xcb_rectangle_t all{0, 0, uint16_t(area.width()), uint16_t(area.height())};
        xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_SRC, target, white, 1, &all);
    }
    if (complete && background != XCB_NONE) {
        const uint32_t repeat = XCB_RENDER_REPEAT_NORMAL;
        const xcb_render_picture_t tiles =
            createPicture(c, background, m_rootFormat, XCB_RENDER_CP_REPEAT, &repeat);
        complete = tiles != XCB_NONE;
        if (complete) {
            xcb_render_composite(c, XCB_RENDER_PICT_OP_SRC, tiles, XCB_NONE, target,
                                 int16_t(onRoot.x()), int16_t(onRoot.y()), 0, 0,
                                 int16_t(onRoot.x() - area.x()), int16_t(onRoot.y() - area.y()),
                                 uint16_t(onRoot.width()), uint16_t(onRoot.height()));
            xcb_render_free_picture(c, tiles);
        }
    }
    // A picture on a window that includes its children reads the window's own contents,
    // also where other windows cover it on the screen.
    const uint32_t includeInferiors = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
    for (auto layer = choice.layers.rbegin(); complete && layer != choice.layers.rend(); ++layer) {
        const xcb_render_picture_t contents = createPicture(
            c, layer->window, layer->format, XCB_RENDER_CP_SUBWINDOW_MODE, &includeInferiors);
        complete = contents != XCB_NONE;
        if (!complete)
            break;
        for (const QRect& part : layer->shown.intersected(onRoot))
            xcb_render_composite(c, layer->alpha ? XCB_RENDER_PICT_OP_OVER : XCB_RENDER_PICT_OP_SRC,
                                 contents, XCB_NONE, target, int16_t(part.x() - layer->inside.x()),
                                 int16_t(part.y() - layer->inside.y()), 0, 0,
                                 int16_t(part.x() - area.x()), int16_t(part.y() - area.y()),
                                 uint16_t(part.width()), uint16_t(part.height()));
        xcb_render_free_picture(c, contents);
        ++m_lastWindows;
    }
    QImage pixels;
    if (complete)
        pixels = m_server.shmGrab(m_composePixmap, QRect(QPoint(0, 0), area.size()));
    xcb_flush(c);
    // Errors of requests on windows that went meanwhile arrive as events; none are kept.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        std::free(event);
    return pixels;
}

xcb_render_picture_t X11WindowsBeneath::composeTarget(const QSize& size) {
    if (m_composePicture != XCB_NONE && size == m_composeSize)
        return m_composePicture;
    freeComposeTarget();
    xcb_connection_t* c = m_server.c;
    m_composePixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, m_server.screen->root_depth, m_composePixmap, m_server.screen->root,
                      uint16_t(size.width()), uint16_t(size.height()));
    m_composePicture = createPicture(c, m_composePixmap, m_rootFormat, 0, nullptr);
    m_composeSize = size;
    if (m_composePicture == XCB_NONE)
        freeComposeTarget();
    return m_composePicture;
}

void X11WindowsBeneath::freeComposeTarget() {
    xcb_connection_t* c = m_server.c;
    if (m_composePicture != XCB_NONE)
        xcb_render_free_picture(c, m_composePicture);
    if (m_composePixmap != XCB_NONE)
        xcb_free_pixmap(c, m_composePixmap);
    m_composePicture = XCB_NONE;
    m_composePixmap = XCB_NONE;
    m_composeSize = QSize();
}

X11WindowsBeneath::~X11WindowsBeneath() {
    if (m_server.c) {
        freeComposeTarget();
        xcb_flush(m_server.c);
    }
}
