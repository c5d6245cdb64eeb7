// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <QObject>
#include <QPoint>
#include <QTimer>

// While the map is followed live the capture view lets the pointer through to the map and
// hears none of its moves, and a box beside a pointer that drags the map would cover the
// rings the drag brings into view. So the pointer's place is asked every PollMs, and the
// readout is wanted only once the pointer has rested over the view: it stayed within
// RestReach pixels of one place for RestMs. Any move further than that, or leaving the view,
// takes it away at once, and it comes back only after the next rest.
class PointerRest : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 50;
    static constexpr int RestMs = 600;
    static constexpr int RestReach = 3;

    explicit PointerRest(QObject* parent = nullptr);

    // Where the pointer is asked each poll: its place in the view, or nothing outside it.
    void setPointer(std::function<std::optional<QPoint>()> pointer) {
        m_pointer = std::move(pointer);
    }
    void start();
    void stop(); // tells gone when the readout was out

    // One poll, `elapsedMs` after the last (the timer calls it with PollMs).
    void poll(int elapsedMs = PollMs);

    QTimer& timer() { return m_timer; }

signals:
    // The pointer rests at view pixel `at` (told again at each poll while it rests, so the
    // readout follows a live picture's new circles).
    void resting(const QPoint& at);
    // The pointer moved on or left the view after resting.
    void gone();

private:
    std::function<std::optional<QPoint>()> m_pointer;
    QTimer m_timer;
    std::optional<QPoint> m_anchor; // where the pointer came to stay
    int m_stayedMs = 0;
    bool m_told = false;
};
