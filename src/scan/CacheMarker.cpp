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
    const MapScaleStep* step = scaleStepFor(m_scaleMeters);
    return step ? step->metersPerPixel : scaleStepFor(200)->metersPerPixel;
}

void CacheMarker::chooseStep(int position) {
    if (const MapScaleStep* step = scaleStepAt(position))
        m_scaleMeters = step->meters;
    showScale();
}

void CacheMarker::showScale() {
    const MapScaleStep* step = scaleStepFor(m_scaleMeters);
    emit scaleShown(step ? step->position : 0, scaleCaption(m_scaleMeters, m_pixelRatio.ratio()));
}

int CacheMarker::radius() const {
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
