// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PointerRest.h"

#include <cstdlib>

PointerRest::PointerRest(QObject* parent) : QObject(parent) {
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
}

void PointerRest::start() {
    m_anchor.reset();
    m_stayedMs = 0;
    m_timer.start();
}

// The timer stops first, so no further poll can report a rest after gone.
void PointerRest::stop() {
    m_timer.stop();
    m_anchor.reset();
    if (m_told) {
        m_told = false;
        emit gone();
    }
}

void PointerRest::poll(int elapsedMs) {
    const std::optional<QPoint> at = m_pointer ? m_pointer() : std::nullopt;
    // The distance is taken from the anchor, not from the last poll, so a slow drift ends the rest
    // too. From (100, 100), (103, 97) still stays and (104, 100) does not.
    const bool stayed = at && m_anchor && std::abs(at->x() - m_anchor->x()) <= RestReach &&
                        std::abs(at->y() - m_anchor->y()) <= RestReach;
    if (!stayed) {
        m_anchor = at;
        m_stayedMs = 0;
        if (m_told) {
            m_told = false;
            emit gone();
        }
        return;
    }
    // The poll that sets the anchor counts nothing, so at 50 ms a poll the twelfth after it
    // reaches 600.
    m_stayedMs += elapsedMs;
    if (m_stayedMs >= RestMs) {
        m_told = true;
        emit resting(*at);
    }
}
