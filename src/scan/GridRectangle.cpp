// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/GridRectangle.h"

#include <algorithm>
#include <limits>

namespace {

// Sums with the band width and the pointer are taken in 64 bits: a band of any width, also
// int's ends from the settings, gives a defined result there. The frame that comes out is one
// QRect can hold.
constexpr qint64 IntMin = std::numeric_limits<int>::min();
constexpr qint64 IntMax = std::numeric_limits<int>::max();

} // namespace

GridRectangle::GridRectangle(const QRect& frame, int viewLeft, QObject* parent)
    : QObject(parent), m_frame(frame), m_viewLeft(viewLeft) {}

QRegion GridRectangle::grips() const {
    const QRect whole(QPoint(0, 0), m_frame.size());
    // The inside ends where the resize bands begin; a negative band takes nothing off, and
    // what would lie beyond the frame is no part of it.
    const qint64 width = m_frame.width(), height = m_frame.height();
    const qint64 insideWidth = std::min(width, width - m_gridHandle) - MoveGrip;
    const qint64 insideHeight = std::min(height, height - m_gridHandle) - MoveGrip;
    if (insideWidth <= 0 || insideHeight <= 0)
        return QRegion(whole);
    return QRegion(whole) - QRect(MoveGrip, MoveGrip, int(insideWidth), int(insideHeight));
}

void GridRectangle::pointerMoved(int x, int y) {
    m_pointer = QPoint(x, y);
    // A band at least as wide as the frame leaves no move zone; a negative one leaves all.
    const bool moveZone =
        x < qint64(m_frame.width()) - m_gridHandle && y < qint64(m_frame.height()) - m_gridHandle;
    m_resizing = !moveZone;
    emit cursorChanged(moveZone ? Qt::SizeAllCursor : Qt::SizeFDiagCursor);
}

void GridRectangle::dragStarted() {
    m_dragStart = m_pointer;
    m_dragLast = QPoint(0, 0);
}

// One column is kept spare at the low end: an empty frame's right edge lies left of its left.
qint64 GridRectangle::leftmost() const {
    return IntMin + 1 + std::max(m_viewLeft, 0);
}

qint64 GridRectangle::rightmost() const {
    return IntMax + std::min(m_viewLeft, 0);
}

void GridRectangle::place(qint64 left, qint64 top, qint64 width, qint64 height) {
    m_frame.setCoords(int(left), int(top), int(left + width - 1), int(top + height - 1));
    emit frameChanged(m_frame);
}

void GridRectangle::draggedOver(int x, int y) {
    const qint64 width = m_frame.width(), height = m_frame.height();
    if (!m_resizing) {
        const qint64 left = qint64(m_frame.x()) + x - m_dragStart.x();
        const qint64 top = qint64(m_frame.y()) + y - m_dragStart.y();
        place(std::clamp(left, leftmost(), rightmost() - std::max<qint64>(width, 1) + 1),
              std::clamp(top, IntMin + 1, IntMax - std::max<qint64>(height, 1) + 1), width, height);
    } else if (m_dragLast.x() != 0) {
        // The first drag-over of a resize only records the pointer (and so does one at x 0).
        // Not so small that the pointer leaves the band; as a widget's size, not below 0.
        const qint64 wantedWidth = std::max(width + x - m_dragLast.x(), qint64(x) + m_gridHandle);
        const qint64 wantedHeight = std::max(height + y - m_dragLast.y(), qint64(y) + m_gridHandle);
        const qint64 widest = std::clamp<qint64>(rightmost() - m_frame.x() + 1, 0, IntMax);
        const qint64 tallest = std::clamp<qint64>(IntMax - m_frame.y() + 1, 0, IntMax);
        place(m_frame.x(), m_frame.y(), std::clamp<qint64>(wantedWidth, 0, widest),
              std::clamp<qint64>(wantedHeight, 0, tallest));
    }
    m_dragLast = QPoint(x, y);
}
