// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/x11/X11Server.h"

#include <functional>
#include <QHash>
#include <QObject>
#include <QRect>
#include <xcb/damage.h>
#include <xcb/shape.h>

class QSocketNotifier;

// Tells when the pixels beneath a top-level window change, from the X server's events: no
// polling, so nothing beneath changing means no call at all.
//
// Each viewable top-level window beneath the program's frame gets a DAMAGE object that
// reports every drawing into it (a window's damage covers what its children draw). The root
// window's SubstructureNotify tells of top-level windows mapped, unmapped, moved, resized,
// restacked or gone, SHAPE of a watched window's new shape; after such a change the windows
// beneath are listed again and the areas they left and took are reported. A change of the
// program's own frame reports the frame's old and new areas, so a moved view is read again.
// The program's own drawing is never reported: its frame and the windows above it are not
// watched.
//
// It runs on a connection of its own, read from the event loop through a socket notifier.
class X11BeneathWatch : public QObject {
public:
    using Changed = std::function<void(const QRect&)>;
    // client is the program's top-level window as the program created it.
    X11BeneathWatch(xcb_window_t client, Changed changed);
    ~X11BeneathWatch() override;
    X11BeneathWatch(const X11BeneathWatch&) = delete;
    X11BeneathWatch& operator=(const X11BeneathWatch&) = delete;

    // Whether the server answered and has DAMAGE.
    bool active() const { return m_active; }
    // How many windows beneath are watched now.
    int watchedWindows() const { return int(m_watched.size()); }

    // Reads the events that have arrived and reports what they changed.
    void readEvents();

    // Counts the listings of the windows beneath: it goes up with every change of which
    // top-level windows there are, where, in what order and of what shape, and with every
    // move of the program's own frame. While it stays, what a grab learnt of the windows
    // beneath still holds (the events that have arrived read first, see readEvents).
    quint64 listing() const { return m_listing; }

private:
    struct Watched {
        xcb_damage_damage_t damage = XCB_NONE;
        QRect area; // with its border, in root coordinates
    };
    // Lists the windows beneath the frame again and reports the areas of those that came,
    // went or changed place, and of `touched` (windows named by a structure event).
    void relist(const QList<xcb_window_t>& touched);

    X11Server m_server;
    Changed m_changed;
    xcb_window_t m_client = XCB_NONE;
    xcb_window_t m_frame = XCB_NONE;
    QRect m_frameArea;
    QHash<xcb_window_t, Watched> m_watched;
    QSocketNotifier* m_notifier = nullptr;
    uint8_t m_shapeEvent = 0; // SHAPE's first event code; 0 without SHAPE
    quint64 m_listing = 0;
    bool m_active = false;
};
