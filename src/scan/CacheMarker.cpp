#include "scan/CacheMarker.h"

#include "calibration/MapPixelRatio.h"
#include "capture/CaptureImage.h"
#include "scan/MapScale.h"
#include "scan/SafetyCircle.h"
#include "settings/SettingsFile.h"

#include <optional>

CacheMarker::CacheMarker(CaptureImage& image, SettingsFile& settings,
                         const MapPixelRatio& pixelRatio, QObject* parent)
    : QObject(parent), m_image(image), m_settings(settings), m_pixelRatio(pixelRatio) {}

double CacheMarker::metersPerPixel() const {
    if (m_source == Source::Measured)
        return m_measuredMeters / m_measuredPixels;
    const MapScaleStep* step = scaleStepFor(m_scaleMeters);
    return step ? step->metersPerPixel : scaleStepFor(200)->metersPerPixel;
}

void CacheMarker::chooseStep(int position) {
    if (const MapScaleStep* step = scaleStepAt(position)) {
        m_scaleMeters = step->meters;
        m_source = Source::Step;
    }
    showScale();
}

void CacheMarker::setMeasuredScale(double meters, double pixels) {
    m_measuredMeters = meters;
    m_measuredPixels = pixels;
    m_source = Source::Measured;
    showScale();
}

void CacheMarker::showScale() {
    if (m_source == Source::Measured) {
        emit scaleShown(0, QStringLiteral("gemeten"),
                        QStringLiteral("Schaal met de hand gemeten: %1 = %2 px")
                            .arg(distanceText(m_measuredMeters))
                            .arg(qRound(m_measuredPixels)));
        return;
    }
    const MapScaleStep* step = scaleStepFor(m_scaleMeters);
    emit scaleShown(step ? step->position : 0, scaleCaption(m_scaleMeters, m_pixelRatio.ratio()),
                    QStringLiteral("Schaal van de schuif: %1 m").arg(m_scaleMeters));
}

int CacheMarker::radius() const {
    if (m_source == Source::Measured)
        return safetyRadius(metersPerPixel()); // measured in screen pixels
    return safetyRadius(metersPerPixel()) * m_pixelRatio.ratio();
}

void CacheMarker::markCache(int x, int y) {
    const QPoint centre(x + 7, y + 7);
    const int circleRadius = radius();
    std::optional<int> shade;
    {
        const SettingsFile::OneRead oneRead(m_settings);
        if (m_settings.flag(SettingKey::Fill))
            shade = fillShade(m_settings.integer(SettingKey::FillLight));
    }
    const QRect drawn = drawSafetyCircle(m_image.view(), centre, circleRadius, shade);
    // Shown with the next frame: a scan handles events once per display frame.
    m_image.viewDrawn(drawn);
}
