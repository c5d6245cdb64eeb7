// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RootPicture.h"

#include <cstdlib>
#include <cstring>
#include <QGuiApplication>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Puts an image on the X11 root window as its background and publishes the pixmap's id in root
// window properties, where other programs can look it up. setRootPicture uploads the image, shows
// it and remembers the pixmap; nameRootPicture then sets or deletes one of the properties without
// touching the background, so it needs a successful setRootPicture first. Both get property names
// through atom(), which waits for the server's reply and gives XCB_ATOM_NONE when none comes.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Must stay allocated on the server while a property names it; XCB_NONE until a picture is set.
xcb_pixmap_t lastPicture = XCB_NONE;

} // namespace

bool setRootPicture(const QImage& picture) {
    // Null when Qt runs on a platform other than X11.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* c = x11->connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen->root_depth != 24 && screen->root_depth != 32)
        return false;

    // Four bytes a pixel, the row layout the strips are copied in.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root,
                      static_cast<uint16_t>(image.width()), static_cast<uint16_t>(image.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);

    // ZPixmap rows of 32-bit pixels, sent in strips below the maximum request size.
    const int rowsPerStrip = 64;
    for (int top = 0; top < image.height(); top += rowsPerStrip) {
        // The last strip may be shorter: 1080 rows make 16 strips of 64 and one of 56.
        const int rows = std::min(rowsPerStrip, image.height() - top);
        std::vector<uint8_t> data(static_cast<size_t>(image.width()) * 4 * rows);
        for (int y = 0; y < rows; ++y)
            std::memcpy(data.data() + static_cast<size_t>(y) * image.width() * 4,
                        image.constScanLine(top + y), static_cast<size_t>(image.width()) * 4);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<uint16_t>(image.width()), static_cast<uint16_t>(rows), 0,
                      static_cast<int16_t>(top), 0, screen->root_depth,
                      static_cast<uint32_t>(data.size()), data.data());
    }
    xcb_free_gc(c, gc);

    const uint32_t background = pixmap;
    xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXMAP, &background);
    for (const char* property : {"_XROOTPMAP_ID", "_XSETROOT_ID"})
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, atom(c, property),
                            XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    // A new background pixmap is not painted by itself; clearing does that, and zero width and
    // height reach to the window's edges.
    xcb_clear_area(c, 1, screen->root, 0, 0, 0, 0);
    xcb_flush(c);
    lastPicture = pixmap;
    return true;
}

bool nameRootPicture(bool named) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || lastPicture == XCB_NONE)
        return false;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t name = atom(c, "_XROOTPMAP_ID");
    if (named)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, name, XCB_ATOM_PIXMAP, 32, 1,
                            &lastPicture);
    else
        xcb_delete_property(c, root, name);
    // The reply comes only after the server has handled the requests before it, so the property
    // has changed when this returns.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}
