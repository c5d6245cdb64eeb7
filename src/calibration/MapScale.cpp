// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/MapScale.h"

#include "calibration/DistanceText.h"
#include "calibration/MapPixelRatio.h"
#include "calibration/SafetyRadius.h"
#include "calibration/ScaleBarReading.h"
#include "calibration/ScaleSteps.h"

#include <algorithm>

// Holds the scale in use and derives metres per pixel, the safety radius and the texts from it.
// m_source tells whether a step, the scale bar or a hand measurement counts; the step in
// m_scaleMeters stays stored under the other two. Changes are stored first, after which tellRadius
// and tellGuess signal only what differs from the last told value, and showScale sends the
// caption. Step scales are per map pixel and need the pixel ratio; the others are already in
// screen pixels.
MapScale::MapScale(const MapPixelRatio& pixelRatio, QObject* parent)
    : QObject(parent), m_pixelRatio(pixelRatio) {
    m_toldRadius = radius();
    connect(&pixelRatio, &MapPixelRatio::ratioChanged, this, [this] {
        tellRadius();
        showScale();
    });
}

// Changes the stored step only: a scale from the bar or a measurement stays in use, and no caption
// is sent.
void MapScale::setScaleMeters(int meters) {
    m_scaleMeters = meters;
    m_stepChosen = false;
    tellRadius();
    tellGuess();
}

double MapScale::metersPerPixel() const {
    if (m_source != Source::Step)
        return m_measuredMeters / m_measuredPixels;
    const ScaleStep* step = scaleStepFor(m_scaleMeters);
    // Metres without a step of their own use the 200 m step. That step must stay in the table, as
    // its pointer is not checked.
    return step ? step->metersPerPixel : scaleStepFor(200)->metersPerPixel;
}

double MapScale::metersPerScreenPixel() const {
    if (m_source != Source::Step)
        return metersPerPixel();
    // A step of 2 m per map pixel is 1 m per screen pixel at ratio 2.
    return metersPerPixel() / std::max(1, m_pixelRatio.ratio());
}

QString MapScale::sourceText() const {
    switch (m_source) {
    case Source::ScaleBar:
        // Keeps the part of the reading before " =": "100 m = 80 px" gives "100 m".
        return tr("schaalbalk %1").arg(m_reading.section(QLatin1String(" ="), 0, 0));
    case Source::Measured:
        return tr("gemeten");
    case Source::Step:
        break;
    }
    const QString step = tr("stap %1m").arg(m_scaleMeters);
    if (isGuess())
        return tr("niet gemeten (%1)").arg(step);
    return m_stepFromZoom ? tr("zoomniveau (%1)").arg(step) : step;
}

int MapScale::radius() const {
    if (m_source != Source::Step)
        return safetyRadius(metersPerPixel()); // taken in screen pixels
    return safetyRadius(metersPerPixel()) * m_pixelRatio.ratio();
}

int MapScale::radiusOf(double meters) const {
    if (m_source != Source::Step)
        return roundHalfEven(meters / metersPerPixel());
    // Rounds to whole map pixels before scaling: 26 m at 10 m per pixel is 2.6, so 3, and ratio 2
    // makes it 6, where rounding last would give 5.
    return roundHalfEven(meters / metersPerPixel()) * m_pixelRatio.ratio();
}

void MapScale::tellRadius() {
    const int now = radius();
    if (now == m_toldRadius)
        return;
    m_toldRadius = now;
    emit radiusChanged(now);
}

void MapScale::tellGuess() {
    const bool now = isGuess();
    if (now == m_toldGuess)
        return;
    m_toldGuess = now;
    emit guessChanged(now);
}

void MapScale::chooseZoomStep(int level) {
    chooseStep(level);
    // Must follow chooseStep, which clears the flag for a known step. A level without a step
    // leaves the flag as it was.
    m_stepFromZoom = scaleStepAt(level) != nullptr || m_stepFromZoom;
}

// A position without a step changes nothing, but the current scale is still sent out again.
void MapScale::chooseStep(int position) {
    if (const ScaleStep* step = scaleStepAt(position)) {
        m_stepFromZoom = false;
        m_scaleMeters = step->meters;
        m_source = Source::Step;
        m_stepChosen = true;
        tellRadius();
        tellGuess();
    }
    showScale();
}

// pixels must not be zero, since metersPerPixel divides by it. All three fields are set before
// tellRadius, which computes from them.
void MapScale::takeScale(Source source, double meters, double pixels) {
    m_source = source;
    m_measuredMeters = meters;
    m_measuredPixels = pixels;
    tellRadius();
    tellGuess();
}

void MapScale::setMeasuredScale(double meters, double pixels) {
    takeScale(Source::Measured, meters, pixels);
    showScale();
}

void MapScale::setScaleBarScale(double meters, double pixels, const QString& reading) {
    m_scaleBarMissing = false;
    // A bar read again at the same scale keeps the stored numbers and reading, so the radius does
    // not shift between readings.
    const bool same = m_source == Source::ScaleBar && sameScale(metersPerPixel(), meters / pixels);
    if (!same) {
        takeScale(Source::ScaleBar, meters, pixels);
        m_reading = reading;
    }
    showScale();
}

void MapScale::scaleBarMissing() {
    m_scaleBarMissing = true;
    // Only a scale from the bar falls back on the stored step; a hand measurement stays in use.
    if (m_source == Source::ScaleBar) {
        m_source = Source::Step;
        tellRadius();
        tellGuess();
    }
    showScale();
}

void MapScale::showScale() {
    if (m_source == Source::ScaleBar) {
        emit scaleShown(0, tr("balk"),
                        tr("Schaal gelezen van de schaalbalk van de kaart: %1").arg(m_reading));
        return;
    }
    if (m_source == Source::Measured) {
        emit scaleShown(0, tr("gemeten"),
                        tr("Schaal met de hand gemeten: %1 = %2 px")
                            .arg(distanceText(m_measuredMeters))
                            .arg(qRound(m_measuredPixels)));
        return;
    }
    const ScaleStep* step = scaleStepFor(m_scaleMeters);
    QString hint = tr("Schaal van de schuif: %1 m").arg(m_scaleMeters);
    if (m_scaleBarMissing)
        hint += tr(" (geen schaalbalk gevonden)");
    // Position 0 stands for a scale that is not on a step, as it does for the bar and the
    // measurement above.
    emit scaleShown(step ? step->position : 0, scaleCaption(m_scaleMeters, m_pixelRatio.ratio()),
                    hint);
}
