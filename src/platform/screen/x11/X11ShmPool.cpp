// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/x11/X11ShmPool.h"

#include "platform/screen/x11/X11Server.h"

#include <algorithm>
#include <mutex>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace {

struct Segment {
    void* memory = nullptr;
    size_t bytes = 0;
    xcb_shm_seg_t seg = XCB_NONE;
};

} // namespace

// What the pool and the images that hold its segments share: the free segments, and whether
// the pool is still there to take one back.
struct X11ShmPool::State {
    std::mutex lock;
    std::vector<Segment> free;
    std::vector<Segment> toDetach; // given back beyond MaxFree: detached at the next grab
    bool poolAlive = true;
    int made = 0;
};

namespace {

// What an image holds: its segment and the pool's state.
struct Lease {
    Segment segment;
    std::shared_ptr<void> state;
};

} // namespace

X11ShmPool::X11ShmPool(xcb_connection_t* c) : m_c(c), m_state(std::make_shared<State>()) {}

X11ShmPool::~X11ShmPool() {
    const std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->poolAlive = false;
    for (const auto* list : {&m_state->free, &m_state->toDetach})
        for (const Segment& s : *list) {
            xcb_shm_detach(m_c, s.seg);
            shmdt(s.memory);
        }
    m_state->free.clear();
    m_state->toDetach.clear();
    xcb_flush(m_c);
}

int X11ShmPool::segmentsMade() const {
    const std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->made;
}

QImage X11ShmPool::grab(xcb_drawable_t drawable, const QRect& area, QImage::Format format) {
    if (area.isEmpty())
        return {};
    const int line = area.width() * 4;
    const size_t bytes = size_t(line) * size_t(area.height());

    Segment segment;
    {
        const std::lock_guard<std::mutex> guard(m_state->lock);
        for (const Segment& s : m_state->toDetach) {
            xcb_shm_detach(m_c, s.seg);
            shmdt(s.memory);
        }
        m_state->toDetach.clear();
        // The smallest free segment that holds the area.
        auto& free = m_state->free;
        auto best = free.end();
        for (auto it = free.begin(); it != free.end(); ++it)
            if (it->bytes >= bytes && (best == free.end() || it->bytes < best->bytes))
                best = it;
        if (best != free.end()) {
            segment = *best;
            free.erase(best);
        }
    }
    if (!segment.memory) {
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0)
            return {};
        void* memory = shmat(id, nullptr, 0);
        shmctl(id, IPC_RMID, nullptr);                     // freed once no one has it attached
        if (reinterpret_cast<std::intptr_t>(memory) == -1) // shmat failed
            return {};
        const xcb_shm_seg_t seg = xcb_generate_id(m_c);
        // The server writes the pixels: attached for writing on its side.
        xcb_generic_error_t* error =
            xcb_request_check(m_c, xcb_shm_attach_checked(m_c, seg, uint32_t(id), 0));
        if (error) {
            std::free(error);
            shmdt(memory);
            return {};
        }
        segment = {memory, bytes, seg};
        const std::lock_guard<std::mutex> guard(m_state->lock);
        ++m_state->made;
    }

    const ReplyPtr reply(xcb_shm_get_image_reply(
        m_c,
        xcb_shm_get_image(m_c, drawable, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), ~0U,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, segment.seg, 0),
        nullptr));
    if (!reply) {
        // The drawable went: the segment is fine, back it goes.
        const std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->free.push_back(segment);
        return {};
    }
    auto* lease = new Lease{segment, m_state};
    return QImage(
        static_cast<uchar*>(segment.memory), area.width(), area.height(), line, format,
        [](void* info) {
            auto* held = static_cast<Lease*>(info);
            auto* state = static_cast<State*>(held->state.get());
            {
                const std::lock_guard<std::mutex> guard(state->lock);
                if (!state->poolAlive)
                    shmdt(held->segment.memory); // the server side went with the pool
                else if (int(state->free.size()) < MaxFree)
                    state->free.push_back(held->segment);
                else
                    state->toDetach.push_back(held->segment);
            }
            delete held;
        },
        lease);
}
