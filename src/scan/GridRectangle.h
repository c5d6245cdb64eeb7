#pragma once

#include <QRect>

class Shape;
class QWidget;

// The grid rectangle: a red frame over the capture view that bounds the grid scan and the
// exported crop. The user drags it: a press inside starts the drag, and the cursor at the
// press decides between moving (the grab point stays under the pointer) and resizing (the
// bands `gridHandle` pixels wide along the right and bottom edges). Positions handed in are
// relative to the frame's current top-left corner.
class GridRectangle {
public:
    // view is the capture view the frame lies over; both are children of the window.
    GridRectangle(Shape& frame, const QWidget& view);

    int gridHandle() const { return m_gridHandle; }
    void setGridHandle(int width) { m_gridHandle = width; }

    // The frame in capture coordinates.
    QRect captureArea() const;

    void setVisible(bool visible);

    // The pointer moved over the frame: picks the cursor (move or resize) for a drag.
    void pointerMoved(int x, int y);
    void dragStarted();
    void draggedOver(int x, int y);

    // The drag state, for inspection.
    QPoint lastPointer() const { return {m_shapeMouseX, m_shapeMouseY}; }
    QPoint grabPoint() const { return {m_dragStartX, m_dragStartY}; }
    QPoint lastDragOver() const { return {m_dragLastX, m_dragLastY}; }

private:
    Shape& m_frame;
    const QWidget& m_view;
    int m_gridHandle = 0;
    int m_shapeMouseX = 0;
    int m_shapeMouseY = 0;
    int m_dragStartX = 0;
    int m_dragStartY = 0;
    int m_dragLastX = 0;
    int m_dragLastY = 0;
};
