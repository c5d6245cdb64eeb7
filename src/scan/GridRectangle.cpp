/*
 * Turns pointer positions over the frame into moves and resizes, each told through frameChanged.
 * pointerMoved has to come before dragStarted: it supplies the grab point and settles the mode
 * that draggedOver then follows.
 */
#include "scan/GridRectangle.h"

GridRectangle::GridRectangle(const QRect& frame, int viewLeft, QObject* parent)
    : QObject(parent), m_frame(frame), m_viewLeft(viewLeft) {}

QRegion GridRectangle::grips() const {
    const QRect whole(QPoint(0, 0), m_frame.size());
    // For a frame of 100 by 80 and a handle of 5 this is 83 by 63 from (12, 12). A frame too small
    // to leave an inside is grip all over.
    const QRect inside(MoveGrip, MoveGrip, m_frame.width() - MoveGrip - m_gridHandle,
                       m_frame.height() - MoveGrip - m_gridHandle);
    return inside.isEmpty() ? QRegion(whole) : QRegion(whole) - inside;
}

void GridRectangle::pointerMoved(int x, int y) {
    m_pointer = QPoint(x, y);
    const bool moveZone = x < m_frame.width() - m_gridHandle && y < m_frame.height() - m_gridHandle;
    m_resizing = !moveZone;
    emit cursorChanged(moveZone ? Qt::SizeAllCursor : Qt::SizeFDiagCursor);
}

void GridRectangle::dragStarted() {
    m_dragStart = m_pointer;
    m_dragLast = QPoint(0, 0);
}

void GridRectangle::draggedOver(int x, int y) {
    if (!m_resizing) {
        // The corner moves along, so a pointer grabbed at x 10 and now at 13 shifts the frame by 3
        // and is then at 10 again.
        m_frame.moveTo(m_frame.x() + x - m_dragStart.x(), m_frame.y() + y - m_dragStart.y());
        emit frameChanged(m_frame);
    } else if (m_dragLast.x() != 0) {
        // The first drag-over of a resize only records the pointer (and so does one at x 0).
        int width = m_frame.width() + x - m_dragLast.x();
        int height = m_frame.height() + y - m_dragLast.y();
        if (width < x + m_gridHandle)
            width = x + m_gridHandle;
        if (height < y + m_gridHandle)
            height = y + m_gridHandle;
        m_frame.setSize(QSize(qMax(0, width), qMax(0, height))); // as a widget's size
        emit frameChanged(m_frame);
    }
    m_dragLast = QPoint(x, y);
}
