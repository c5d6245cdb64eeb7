/*
 * Turns the scale in use into circles on the capture image's view and into the texts that name
 * that scale. chooseStep, takeScale and scaleBarMissing note radius() before they touch the scale
 * and redraw only if it came out different. markCache keeps the centres and the view from before
 * the first circle, as a drawn circle cannot be taken off the pixels; redrawCircles puts that view
 * back and draws the centres on it. Both are tied to a grab number, so circles never carry over to
 * another grab.
 */
#include "scan/CacheMarker.h"

#include "calibration/MapPixelRatio.h"
#include "calibration/ScaleBarReading.h"
#include "capture/CaptureImage.h"
#include "scan/MapScale.h"
#include "scan/SafetyCircle.h"
#include "settings/SettingsFile.h"

#include <optional>

CacheMarker::CacheMarker(CaptureImage& image, SettingsFile& settings,
                         const MapPixelRatio& pixelRatio, QObject* parent)
    : QObject(parent), m_image(image), m_settings(settings), m_pixelRatio(pixelRatio) {}

// A scale of 200 m over 123 px gives about 1.63. With a step as source, metres that are none of
// the seven, such as the initial 0, fall back to the 200 m step; the table must therefore keep
// that entry.
double CacheMarker::metersPerPixel() const {
    if (m_source != Source::Step)
        return m_measuredMeters / m_measuredPixels;
    const MapScaleStep* step = scaleStepFor(m_scaleMeters);
    return step ? step->metersPerPixel : scaleStepFor(200)->metersPerPixel;
}

void CacheMarker::chooseStep(int position) {
    if (const MapScaleStep* step = scaleStepAt(position)) {
        // Taken before the two fields change, since radius() is worked out from them.
        const int before = radius();
        m_scaleMeters = step->meters;
        m_source = Source::Step;
        redrawIfResized(before);
    }
    showScale();
}

void CacheMarker::takeScale(Source source, double meters, double pixels) {
    const int before = radius();
    m_source = source;
    m_measuredMeters = meters;
    m_measuredPixels = pixels;
    redrawIfResized(before);
}

void CacheMarker::setMeasuredScale(double meters, double pixels) {
    takeScale(Source::Measured, meters, pixels);
    showScale();
}

void CacheMarker::setScaleBarScale(double meters, double pixels, const QString& reading) {
    m_scaleBarMissing = false;
    // The source is tested first, as metersPerPixel() is a bar's scale only then. A near reading
    // is dropped whole, so later ones are compared with the scale kept and a slow drift still
    // counts in the end.
    const bool same = m_source == Source::ScaleBar && sameScale(metersPerPixel(), meters / pixels);
    if (!same) {
        takeScale(Source::ScaleBar, meters, pixels);
        m_reading = reading;
    }
    showScale();
}

void CacheMarker::scaleBarMissing() {
    m_scaleBarMissing = true;
    // A scale measured by hand stays in use; only the flag is set, and the hint mentions it once a
    // step serves again.
    if (m_source == Source::ScaleBar) {
        const int before = radius();
        m_source = Source::Step;
        redrawIfResized(before);
    }
    showScale();
}

void CacheMarker::showScale() {
    if (m_source == Source::ScaleBar) {
        emit scaleShown(
            0, QStringLiteral("balk"),
            QStringLiteral("Schaal gelezen van de schaalbalk van de kaart: %1").arg(m_reading));
        return;
    }
    if (m_source == Source::Measured) {
        emit scaleShown(0, QStringLiteral("gemeten"),
                        QStringLiteral("Schaal met de hand gemeten: %1 = %2 px")
                            .arg(distanceText(m_measuredMeters))
                            .arg(qRound(m_measuredPixels)));
        return;
    }
    const MapScaleStep* step = scaleStepFor(m_scaleMeters);
    QString hint = QStringLiteral("Schaal van de schuif: %1 m").arg(m_scaleMeters);
    if (m_scaleBarMissing)
        hint += QStringLiteral(" (geen schaalbalk gevonden)");
    emit scaleShown(step ? step->position : 0, scaleCaption(m_scaleMeters, m_pixelRatio.ratio()),
                    hint);
}

int CacheMarker::radius() const {
    // A step counts map pixels, so it needs the ratio. The rounding comes before the
    // multiplication: step 200 at ratio 2 gives 161 / 3.0, rounded to 54, times 2 is 108.
    if (m_source != Source::Step)
        return safetyRadius(metersPerPixel()); // taken in screen pixels
    return safetyRadius(metersPerPixel()) * m_pixelRatio.ratio();
}

std::optional<int> CacheMarker::circleShade() {
    const SettingsFile::OneRead oneRead(m_settings);
    if (!m_settings.flag(SettingKey::Fill))
        return std::nullopt;
    return fillShade(m_settings.integer(SettingKey::FillLight));
}

void CacheMarker::markCache(int x, int y) {
    const QPoint centre(x + 7, y + 7);
    // An empty list starts afresh whatever the number says, as no unmarked view is held then.
    if (m_centresGrab != m_image.grabNumber() || m_centres.isEmpty()) {
        m_centresGrab = m_image.grabNumber();
        m_centres.clear();
        m_unmarkedView = m_image.view(); // shares its pixels until the circle is drawn
    }
    if (!m_centres.contains(centre))
        m_centres.append(centre);
    const QRect drawn = drawSafetyCircle(m_image.view(), centre, radius(), circleShade());
    // Shown with the next frame: a scan handles events once per display frame.
    m_image.viewDrawn(drawn);
}

void CacheMarker::redrawIfResized(int radiusBefore) {
    if (radius() != radiusBefore)
        redrawCircles();
}

void CacheMarker::redrawCircles() {
    if (m_centresGrab != m_image.grabNumber()) {
        m_centres.clear();
        m_unmarkedView = QImage();
    }
    // The kept view can stand in for the current one only while both have the same size.
    if (m_centres.isEmpty() || m_unmarkedView.size() != m_image.view().size())
        return;
    m_image.view() = m_unmarkedView;
    const int circleRadius = radius();
    const std::optional<int> shade = circleShade();
    for (const QPoint& centre : std::as_const(m_centres))
        drawSafetyCircle(m_image.view(), centre, circleRadius, shade);
    m_image.viewDrawn(QRect());
}
