#include "scan/GridRectangle.h"

#include "platform/controls/Shape.h"

GridRectangle::GridRectangle(Shape& frame, const QWidget& view) : m_frame(frame), m_view(view) {}

QRect GridRectangle::captureArea() const {
    // The capture view's top is the client area's top: only the columns shift.
    return m_frame.geometry().translated(-m_view.x(), 0);
}

void GridRectangle::setVisible(bool visible) {
    m_frame.setVisible(visible);
}

void GridRectangle::pointerMoved(int x, int y) {
    m_shapeMouseX = x;
    m_shapeMouseY = y;
    const bool moveZone = x < m_frame.width() - m_gridHandle && y < m_frame.height() - m_gridHandle;
    const Qt::CursorShape cursor = moveZone ? Qt::SizeAllCursor : Qt::SizeFDiagCursor;
    m_frame.setCursor(cursor);
    m_frame.setDragCursor(cursor);
}

void GridRectangle::dragStarted() {
    m_dragStartX = m_shapeMouseX;
    m_dragStartY = m_shapeMouseY;
    m_dragLastX = 0;
    m_dragLastY = 0;
}

void GridRectangle::draggedOver(int x, int y) {
    if (m_frame.dragCursor() == Qt::SizeAllCursor) {
        m_frame.move(m_frame.x() + x - m_dragStartX, m_frame.y() + y - m_dragStartY);
    } else if (m_dragLastX != 0) {
        // The first drag-over of a resize only records the pointer (and so does one at x 0).
        int width = m_frame.width() + x - m_dragLastX;
        int height = m_frame.height() + y - m_dragLastY;
        if (width < x + m_gridHandle)
            width = x + m_gridHandle;
        if (height < y + m_gridHandle)
            height = y + m_gridHandle;
        m_frame.resize(width, height);
    }
    m_dragLastX = x;
    m_dragLastY = y;
}
