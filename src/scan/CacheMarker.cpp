// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CacheMarker.h"

#include "calibration/MapScale.h"
#include "capture/CaptureImage.h"
#include "scan/SafetyCircle.h"
#include "settings/SettingsFile.h"

#include <optional>

CacheMarker::CacheMarker(CaptureImage& image, SettingsFile& settings, const MapScale& scale,
                         QObject* parent)
    : QObject(parent), m_image(image), m_settings(settings), m_radius(scale.radius()) {
    connect(&scale, &MapScale::radiusChanged, this, &CacheMarker::setRadius);
}

void CacheMarker::setRadius(int radius) {
    if (radius == m_radius)
        return;
    m_radius = radius;
    redrawCircles();
}

std::optional<int> CacheMarker::circleShade() {
    const SettingsFile::OneRead oneRead(m_settings);
    if (!m_settings.flag(SettingKey::Fill))
        return std::nullopt;
    return fillShade(m_settings.integer(SettingKey::FillLight));
}

void CacheMarker::markCache(int x, int y) {
    const QPoint centre(x + 7, y + 7);
    if (m_centresGrab != m_image.grabNumber() || m_centres.isEmpty()) {
        m_centresGrab = m_image.grabNumber();
        m_centres.clear();
        m_unmarkedView = m_image.view(); // shares its pixels until the circle is drawn
    }
    if (!m_centres.contains(centre))
        m_centres.append(centre);
    const QRect drawn = drawSafetyCircle(m_image.view(), centre, m_radius, circleShade());
    // Shown with the next frame: a scan handles events once per display frame.
    m_image.viewDrawn(drawn);
}

void CacheMarker::redrawCircles() {
    if (m_centresGrab != m_image.grabNumber()) {
        m_centres.clear();
        m_unmarkedView = QImage();
    }
    if (m_centres.isEmpty() || m_unmarkedView.size() != m_image.view().size())
        return;
    m_image.view() = m_unmarkedView;
    const std::optional<int> shade = circleShade();
    for (const QPoint& centre : std::as_const(m_centres))
        drawSafetyCircle(m_image.view(), centre, m_radius, shade);
    m_image.viewDrawn(QRect());
}
