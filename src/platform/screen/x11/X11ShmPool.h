// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <QImage>
#include <xcb/shm.h>
#include <xcb/xcb.h>

// Shared memory segments for MIT-SHM grabs, kept between grabs: making a segment, attaching
// it on both sides and touching its fresh pages cost more than a small grab itself, and a
// program that follows the map live grabs many times a second.
//
// A grab's image lives in a segment of the pool and gives it back when its last copy goes, on
// whatever thread that happens (a copy may be read on another). A segment still held by an
// image is never written again; the pool makes another. Segments given back are kept, at
// most `MaxFree` of them; the rest, and all of them when the pool goes, are detached (a
// segment an image still holds then goes with the image).
class X11ShmPool {
public:
    explicit X11ShmPool(xcb_connection_t* c);
    ~X11ShmPool();
    X11ShmPool(const X11ShmPool&) = delete;
    X11ShmPool& operator=(const X11ShmPool&) = delete;

    // The pixels of `area` of a drawable of the root's depth, 32 bits per pixel, as an image of
    // that format; a null image when the server refuses.
    QImage grab(xcb_drawable_t drawable, const QRect& area, QImage::Format format);

    // How many segments the pool has made in all (for tests and benchmarks).
    int segmentsMade() const;

    static constexpr int MaxFree = 2;

private:
    struct State;
    xcb_connection_t* m_c;
    std::shared_ptr<State> m_state;
};
