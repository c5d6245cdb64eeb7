// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls/Shape.h"

#include <QMouseEvent>
#include <QPainter>

Shape::Shape(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void Shape::setPen(const QColor& color, int width, PenMode mode) {
    m_penColor = color;
    m_penWidth = width;
    m_penMode = mode;
    update();
}

void Shape::setBrush(const QColor& color) {
    m_brush = color;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_brush.isValid())
        p.fillRect(rect(), m_brush);
    if (m_penWidth <= 0)
        return;
    // The widget is not opaque: its parent has already painted the pixels beneath into the
    // same raster backing store, so a raster op combines the frame with them.
    if (m_penMode == PenMode::Mask)
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    const int w = qMin(m_penWidth, qMin(width(), height()) / 2 + 1);
    const QRect r = rect();
    p.fillRect(QRect(r.left(), r.top(), r.width(), w), m_penColor);
    p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), m_penColor);
    p.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), m_penColor);
    p.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), m_penColor);
}

void Shape::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        const QPoint pos = event->position().toPoint();
        emit mouseMoved(pos.x(), pos.y());
        return;
    }
    // The shape may have moved since the press: place the pointer in its current geometry.
    const QPoint pos = mapFromGlobal(event->globalPosition().toPoint());
    if (!rect().contains(pos)) {
        setCursor(Qt::ForbiddenCursor);
        return;
    }
    setCursor(m_dragCursor);
    emit dragOver(pos.x(), pos.y());
}

void Shape::mousePressEvent(QMouseEvent* event) {
    if (!m_dragEnabled || event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_cursorBeforeDrag = cursor();
    setCursor(m_dragCursor);
    emit startDrag();
    const QPoint pos = event->position().toPoint();
    emit dragOver(pos.x(), pos.y());
}

void Shape::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    setCursor(m_cursorBeforeDrag);
}
