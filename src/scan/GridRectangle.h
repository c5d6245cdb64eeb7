// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QRegion>

// The grid rectangle: a red frame over the capture view that bounds the grid scan and the
// exported crop. The user drags it: a press inside starts the drag, and where the pointer was
// before the press decides between moving (the grab point stays under the pointer) and
// resizing (the bands `gridHandle` pixels wide along the right and bottom edges). Positions
// handed in are relative to the frame's current top-left corner. Every band width gives a
// defined result: one as wide as the frame or wider makes all of it the resize band, a
// negative one leaves no band; the frame stays where its edges, and those of its capture
// area, are ints.
class GridRectangle : public QObject {
    Q_OBJECT
public:
    // `frame` is where the frame starts, in window-client coordinates; the capture view
    // starts at client column viewLeft.
    GridRectangle(const QRect& frame, int viewLeft, QObject* parent = nullptr);

    int gridHandle() const { return m_gridHandle; }
    void setGridHandle(int width) { m_gridHandle = width; }

    // The frame in window-client coordinates, and in capture coordinates (the capture view's
    // top is the client area's top: only the columns shift).
    QRect frame() const { return m_frame; }
    QRect captureArea() const { return m_frame.translated(-m_viewLeft, 0); }

    // Where the frame is taken by the mouse while the view lets the mouse through to the map
    // (live), in the frame's own coordinates: a band MoveGrip pixels wide along the top and
    // left edges, to move it, and the resize bands; the map beneath takes the rest.
    QRegion grips() const;
    static constexpr int MoveGrip = 12;

    // The pointer moved over the frame: picks moving or resizing for a drag.
    void pointerMoved(int x, int y);
    bool resizing() const { return m_resizing; }
    void dragStarted();
    void draggedOver(int x, int y);

    // The drag state, for inspection.
    QPoint lastPointer() const { return m_pointer; }
    QPoint grabPoint() const { return m_dragStart; }
    QPoint lastDragOver() const { return m_dragLast; }

signals:
    void frameChanged(const QRect& frame);
    // The cursor over the frame and during its drag: Qt::SizeAllCursor to move,
    // Qt::SizeFDiagCursor to resize.
    void cursorChanged(Qt::CursorShape cursor);

private:
    // The outermost columns the frame may take: its capture area's columns are ints too.
    qint64 leftmost() const;
    qint64 rightmost() const;
    // Sets the frame, which lies within those columns and int's rows, and says so.
    void place(qint64 left, qint64 top, qint64 width, qint64 height);

    QRect m_frame;
    int m_viewLeft;
    int m_gridHandle = 0;
    bool m_resizing = true; // until the pointer has been over the move zone
    QPoint m_pointer;
    QPoint m_dragStart;
    QPoint m_dragLast;
};
