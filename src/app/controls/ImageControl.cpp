/*
 * Paints the exposed part of the held picture and turns mouse events into signals in the control's
 * own pixels. A press sets `m_pressed`, and the next release reads and clears it to decide whether
 * there was a click. Without a picture nothing is painted, but the mouse signals still go out.
 */
#include "app/controls/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

void ImageControl::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void ImageControl::paintEvent(QPaintEvent* event) {
    if (m_picture.isNull())
        return;
    QPainter p(this);
    // The same rectangle serves as target and source, so picture and control pixels coincide.
    p.drawImage(event->rect().topLeft(), m_picture, event->rect());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseMoved(pos.x(), pos.y());
}

void ImageControl::leaveEvent(QEvent*) {
    emit mouseLeft();
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    // A press of another button clears the flag, so a left click under way is dropped.
    m_pressed = event->button() == Qt::LeftButton;
    if (event->button() == Qt::RightButton)
        emit menuAsked(event->position().toPoint());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release over the control.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}
