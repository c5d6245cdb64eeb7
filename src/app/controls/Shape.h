// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A rectangle drawn with a pen and a brush. In mask mode the pen's colour is ANDed bit by bit
// with what lies beneath (a red frame keeps only the red channel of the picture under it).
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class PenMode { Copy, Mask };

    explicit Shape(QWidget* parent = nullptr);

    void setPen(const QColor& color, int width, PenMode mode);
    void setBrush(const QColor& color); // an invalid colour: no fill
    QColor brush() const { return m_brush; }

    QColor penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }
    PenMode penMode() const { return m_penMode; }

    // Automatic dragging: a left press starts a drag at once (startDrag, then dragOver at
    // the press point); while the button is held every move over the shape delivers
    // dragOver with the pointer in the shape's current coordinates, and the drag cursor
    // shows there (a no-drop cursor elsewhere). During a drag no mouseMoved arrives.
    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }
    Qt::CursorShape dragCursor() const { return m_dragCursor; }
    void setDragCursor(Qt::CursorShape cursor) { m_dragCursor = cursor; }
    bool dragging() const { return m_dragging; }

signals:
    void mouseMoved(int x, int y);
    void startDrag();
    void dragOver(int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
    PenMode m_penMode = PenMode::Copy;
    QColor m_brush;
    bool m_dragEnabled = false;
    bool m_dragging = false;
    Qt::CursorShape m_dragCursor = Qt::PointingHandCursor;
    QCursor m_cursorBeforeDrag;
};
