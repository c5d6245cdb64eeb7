// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLine>
#include <QWidget>

// Lies over the capture view while the scale is measured by hand: takes the pointer's press,
// moves and release (in its own coordinates, which are the capture view's) and draws the
// line being measured with its length in pixels beside its end.
class MeasureLine : public QWidget {
    Q_OBJECT
public:
    explicit MeasureLine(QWidget* parent = nullptr);

    // The line and its length; a null line shows nothing.
    void setLine(const QLine& line, double pixels);

signals:
    void pressed(const QPoint& at);
    void moved(const QPoint& at);
    void released(const QPoint& at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLine m_line;
    double m_pixels = 0;
};
