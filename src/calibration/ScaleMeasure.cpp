// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleMeasure.h"

#include "calibration/DistanceText.h"

#include <cmath>

// Takes one drag through arm, press, move, release and answer, kept in two flags and a line. After
// a long enough drag the line and m_armed stay set, so that answer() can still take the length
// from them. Both an answer and a second arm() go through end(), which clears all three and tells
// the listeners.
ScaleMeasure::ScaleMeasure(QObject* parent) : QObject(parent) {}

double ScaleMeasure::lengthOf(const QLine& line) {
    return std::hypot(double(line.dx()), double(line.dy()));
}

void ScaleMeasure::arm() {
    if (m_armed) {
        end();
        return;
    }
    m_armed = true;
    m_dragging = false;
    m_line = QLine();
    emit armedChanged(true);
}

void ScaleMeasure::cancel() {
    if (m_armed)
        end();
}

void ScaleMeasure::end() {
    m_armed = false;
    m_dragging = false;
    m_line = QLine();
    emit lineChanged(QLine(), 0.0);
    emit armedChanged(false);
}

void ScaleMeasure::press(const QPoint& at) {
    if (!m_armed)
        return;
    m_dragging = true;
    m_line = QLine(at, at);
    emit lineChanged(m_line, 0.0);
}

void ScaleMeasure::move(const QPoint& at) {
    if (!m_dragging)
        return;
    m_line.setP2(at);
    emit lineChanged(m_line, lengthOf(m_line));
}

void ScaleMeasure::release(const QPoint& at) {
    if (!m_dragging)
        return;
    // Cleared before distanceAsked, since answer() ignores calls during a drag and a directly
    // connected slot may answer at once.
    m_dragging = false;
    m_line.setP2(at);
    const double pixels = lengthOf(m_line);
    emit lineChanged(m_line, pixels);
    if (pixels < MinLinePixels) {
        end();
        emit warning(tr("De lijn is korter dan 10 pixels. Sleep over de schaalbalk "
                        "van de kaart, of over een andere afstand die u kent."));
        return;
    }
    emit distanceAsked(pixels);
}

void ScaleMeasure::answer(const QString& text) {
    // A QLine with equal ends is null, so an answer before any drag is ignored too.
    if (!m_armed || m_dragging || m_line.isNull())
        return;
    // Taken before end(), which clears the line.
    const double pixels = lengthOf(m_line);
    end();
    // A null QString is also empty, so this test must come before the one for blank text, which
    // warns.
    if (text.isNull())
        return; // cancelled
    if (text.trimmed().isEmpty()) {
        emit warning(tr("Er is geen afstand opgegeven. De schaal blijft zoals hij was."));
        return;
    }
    const std::optional<double> meters = parseDistanceMeters(text);
    if (!meters) {
        emit warning(tr("\"%1\" is geen afstand. Geef een getal met een eenheid, "
                        "bijvoorbeeld 100 m, 1,5 km, 500 ft of 0,1 mi. De schaal "
                        "blijft zoals hij was.")
                         .arg(text.trimmed()));
        return;
    }
    emit measured(*meters, pixels);
}
