// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls/MeasureLine.h"

#include <QMouseEvent>
#include <QPainter>

MeasureLine::MeasureLine(QWidget* parent) : QWidget(parent) {
    // Leaves the widget's own background unpainted, so what lies beneath stays visible around the
    // line.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
}

// The length is given apart from the line and shown as given, rounded to whole pixels; it is not
// worked out from the end points.
void MeasureLine::setLine(const QLine& line, double pixels) {
    m_line = line;
    m_pixels = pixels;
    update();
}

void MeasureLine::paintEvent(QPaintEvent* /*event*/) {
    // A QLine is null when its two ends are the same point, so neither line nor label shows then.
    if (m_line.isNull())
        return;
    QPainter p(this);
    // Dark on a light outline, so it shows on streets, parks and satellite pictures alike.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // Drawn 4 wide and then 2 wide, which leaves a light rim of one pixel on each side.
    p.drawLine(m_line);
    p.setPen(QPen(QColor(0x10, 0x10, 0x90), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(m_line);
    const QString length = QStringLiteral("%1 px").arg(qRound(m_pixels));
    const QRect text = p.fontMetrics().boundingRect(length).adjusted(-3, -1, 3, 1);
    QRect box(m_line.p2() + QPoint(10, 10), text.size());
    // Near the right or bottom edge the label is moved back inside: in a widget 300 wide, a right
    // edge of 320 becomes 299.
    box.moveRight(qMin(box.right(), width() - 1));
    box.moveBottom(qMin(box.bottom(), height() - 1));
    p.fillRect(box, QColor(255, 255, 255, 220));
    p.drawText(box, Qt::AlignCenter, length);
}

void MeasureLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit pressed(event->position().toPoint());
}

void MeasureLine::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position().toPoint());
}

void MeasureLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit released(event->position().toPoint());
}
