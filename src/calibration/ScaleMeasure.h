// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLine>
#include <QObject>
#include <QString>

// Measuring the map scale by hand. "Meet schaal" arms it; the next drag on the capture view
// (capture coordinates) draws a line, shown with its length in pixels while dragging. On
// release the length is asked for (distanceAsked); the answer (a distance as
// parseDistanceMeters reads it) gives the scale: `measured` tells metres over pixels. A line
// shorter than MinLinePixels, an empty or unreadable answer give a Dutch warning and change
// nothing; a cancelled question changes nothing either. Each ends the measurement.
class ScaleMeasure : public QObject {
    Q_OBJECT
public:
    static constexpr double MinLinePixels = 10.0;

    explicit ScaleMeasure(QObject* parent = nullptr);

    void arm();    // "Meet schaal"; pressing it again while armed ends the measurement
    void cancel(); // ends the measurement, nothing changes
    bool armed() const { return m_armed; }
    bool dragging() const { return m_dragging; }

    // The pointer on the capture view, while armed.
    void press(const QPoint& at);
    void move(const QPoint& at);
    void release(const QPoint& at);

    // The user's answer to distanceAsked; a null text when the question was cancelled.
    void answer(const QString& text);

    // The line's length in pixels.
    static double lengthOf(const QLine& line);

signals:
    void armedChanged(bool armed);
    // The line to show and its length; a null line when none is shown.
    void lineChanged(const QLine& line, double pixels);
    void distanceAsked(double pixels);
    void measured(double meters, double pixels);
    void warning(const QString& text);

private:
    void end();

    bool m_armed = false;
    bool m_dragging = false;
    QLine m_line;
};
