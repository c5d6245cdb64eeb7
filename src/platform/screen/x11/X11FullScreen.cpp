// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/x11/X11FullScreen.h"

#include "platform/screen/x11/X11Server.h"

namespace {

bool hasProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const ReplyPtr reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

// The window a frame holds: the frame itself or a descendant with WM_STATE, a few levels down
// at most (window managers reparent the client into their frame, some into a window within).
xcb_window_t clientIn(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState, int depth) {
    if (hasProperty(c, window, wmState))
        return window;
    if (depth == 0)
        return XCB_NONE;
    const ReplyPtr tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return XCB_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.reply);
    for (int i = xcb_query_tree_children_length(tree.reply) - 1; i >= 0; --i)
        if (const xcb_window_t client = clientIn(c, children[i], wmState, depth - 1))
            return client;
    return XCB_NONE;
}

bool fullScreen(xcb_connection_t* c, xcb_window_t client) {
    const xcb_atom_t state = x11Atom(c, "_NET_WM_STATE");
    const xcb_atom_t full = x11Atom(c, "_NET_WM_STATE_FULLSCREEN");
    const ReplyPtr reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, client, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.reply));
    const int count = xcb_get_property_value_length(reply.reply) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == full)
            return true;
    return false;
}

} // namespace

xcb_window_t x11FullScreenAt(xcb_connection_t* c, xcb_window_t root, xcb_window_t ownFrame,
                             const QPoint& at) {
    const xcb_atom_t wmState = x11Atom(c, "WM_STATE");
    X11WindowsBelow windows(c, root, XCB_NONE);
    for (int i = windows.count() - 1; i >= 0; --i) {
        if (windows.window(i) == ownFrame)
            continue;
        const auto shown = windows.read(i);
        if (!shown || !shown->placement.outer.contains(at))
            continue;
        // The topmost managed window there decides: full screen or not (a tooltip or menu
        // over it is no client of the window manager's).
        const xcb_window_t client = clientIn(c, windows.window(i), wmState, 3);
        if (!client)
            continue;
        return fullScreen(c, client) ? client : xcb_window_t(XCB_NONE);
    }
    return XCB_NONE;
}
