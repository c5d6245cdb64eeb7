// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CacheMarker.h"

#include "calibration/MapScale.h"
#include "capture/CaptureImage.h"
#include "scan/CircleSpans.h"
#include "scan/SafetyCircle.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <optional>

// Keeps a list of the circles hit on one grab and paints them when the image asks, instead of
// painting at each hit. markCache stamps its lists with the grab's number, and the readers check
// that stamp through current(), so circles of an earlier grab count as absent until the next hit
// or radius change drops them. Before the first circle of a grab the view is kept aside; clearing
// and redrawing both start from that copy.
CacheMarker::CacheMarker(CaptureImage& image, SettingsFile& settings, const MapScale& scale,
                         QObject* parent)
    : QObject(parent), m_image(image), m_settings(settings), m_scale(scale),
      m_radius(scale.radius()) {
    connect(&scale, &MapScale::radiusChanged, this, &CacheMarker::setRadius);
    m_image.setOverlay(this);
}

CacheMarker::~CacheMarker() {
    // The image was given a bare pointer to this object, so it must outlive the marker and forget
    // it here.
    m_image.setOverlay(nullptr);
}

void CacheMarker::setRadius(int radius) {
    if (radius == m_radius)
        return;
    // Set before the redraw, which reads m_radius for areas and shapes.
    m_radius = radius;
    redrawCircles();
}

std::optional<int> CacheMarker::circleShade() {
    // While the file is held (the hits between two pumps of a scan) the settings cannot
    // change but by a write through the same object: what was read is kept until then.
    const quint64 held = m_settings.heldVersion();
    // Version 0 means not held and never matches, so then every call reads the settings. With
    // version 5 held, the first hit reads and later ones reuse the result, "no fill" included.
    if (held != 0 && held == m_shadeVersion)
        return m_shade;
    const SettingsFile::OneRead oneRead(m_settings);
    m_shade = m_settings.flag(SettingKey::Fill)
                  ? std::optional<int>(fillShade(m_settings.integer(SettingKey::FillLight)))
                  : std::nullopt;
    m_shadeVersion = held;
    return m_shade;
}

bool CacheMarker::current() const {
    return m_centresGrab == m_image.grabNumber();
}

QList<QPoint> CacheMarker::centres() const {
    QList<QPoint> centres;
    if (current())
        for (const PlacedCircle& circle : m_circles)
            centres.append(circle.centre);
    return centres;
}

std::vector<DashedCircle> CacheMarker::dashedCircles() const {
    std::vector<DashedCircle> circles;
    // Metres are stored and turned into pixels at each call, so a new scale needs no change to
    // m_dashed.
    for (const auto& [centre, meters] : m_dashed)
        circles.push_back({centre, m_scale.radiusOf(meters)});
    return circles;
}

void CacheMarker::markCache(int x, int y, int meters) {
    // A hit at (100, 50) is centred on (107, 57).
    const QPoint centre(x + 7, y + 7);
    // Also true after clearCircles on the same grab, which gave the kept view up. The copy must be
    // taken before any circle is recorded, or clearing would bring circles back.
    if (!current() || (m_circles.empty() && m_dashed.empty())) {
        m_centresGrab = m_image.grabNumber();
        m_circles.clear();
        m_dashed.clear();
        m_areas.clear();
        m_unmarkedView = m_image.viewBase(); // shares its pixels: nothing is drawn into it
    }
    if (m_image.viewBase().isNull() || m_radius <= 0) {
        m_image.viewDrawn(QRect()); // nothing to draw on
        return;
    }
    if (meters != RuleMeters) {
        m_dashed.emplace_back(centre, meters);
        const int radius = m_scale.radiusOf(meters);
        // A circle wholly off the view stays in m_dashed but adds no area, so m_areas can't be
        // matched to the circles by index.
        const QRect drawn = dashedCircleArea(centre, radius).intersected(m_image.viewBase().rect());
        if (!drawn.isEmpty())
            m_areas.push_back(drawn);
        if (m_image.overlayDrawnIn())
            drawDashedCircles(m_image.view(), QPoint(0, 0), {{centre, radius}});
        m_image.viewDrawn(drawn);
        return;
    }
    const bool known = std::any_of(m_circles.begin(), m_circles.end(),
                                   [&](const PlacedCircle& c) { return c.centre == centre; });
    // A repeated hit without fill is not stored twice; with fill it is, so centres() may then list
    // a point more than once.
    const PlacedCircle circle{centre, circleShade()};
    // A circle drawn again at its place with another fill masks that place anew, as drawing
    // it again on the view did.
    if (!known || circle.fillShade)
        m_circles.push_back(circle);
    const QRect drawn = safetyCircleArea(centre, m_radius).intersected(m_image.viewBase().rect());
    if (!drawn.isEmpty())
        m_areas.push_back(drawn);
    if (m_image.overlayDrawnIn())
        drawSafetyCircle(m_image.view(), centre, m_radius, circle.fillShade);
    else if (m_radius > CircleSpans::MaxRadius)
        m_image.view(); // the painter's circles, this one with them, drawn in
    // Shown with the next frame: a scan handles events once per display frame.
    m_image.viewDrawn(drawn);
}

void CacheMarker::clearCircles() {
    if (!current() || (m_circles.empty() && m_dashed.empty()))
        return;
    if (m_unmarkedView.size() == m_image.viewBase().size())
        m_image.resetView(m_unmarkedView);
    m_circles.clear();
    m_dashed.clear();
    m_areas.clear();
    m_unmarkedView = QImage();
    m_image.viewDrawn(QRect());
}

const std::vector<QRect>& CacheMarker::overlayRects() const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<QRect> none;
    return current() ? m_areas : none;
}

void CacheMarker::drawOverlay(QImage& part, const QPoint& origin) const {
    if (!current())
        return;
    drawSafetyCircles(part, origin, m_circles, m_radius);
    // Drawn second, so dashed circles lie over the rule's circles.
    drawDashedCircles(part, origin, dashedCircles());
}

void CacheMarker::redrawCircles() {
    // Emptying the lists makes the next check return, so circles of an old grab are never drawn on
    // a new one.
    if (!current()) {
        m_circles.clear();
        m_dashed.clear();
        m_areas.clear();
        m_unmarkedView = QImage();
    }
    if ((m_circles.empty() && m_dashed.empty()) ||
        m_unmarkedView.size() != m_image.viewBase().size())
        return;
    m_image.resetView(m_unmarkedView);
    const std::optional<int> shade = circleShade();
    m_areas.clear();
    for (PlacedCircle& circle : m_circles) {
        // The fill is the one set now, not the one each circle was first drawn with.
        circle.fillShade = shade;
        const QRect area =
            safetyCircleArea(circle.centre, m_radius).intersected(m_unmarkedView.rect());
        if (!area.isEmpty())
            m_areas.push_back(area);
    }
    for (const DashedCircle& circle : dashedCircles()) {
        const QRect area =
            dashedCircleArea(circle.centre, circle.radius).intersected(m_unmarkedView.rect());
        if (!area.isEmpty())
            m_areas.push_back(area);
    }
    if (m_radius > CircleSpans::MaxRadius)
        m_image.view(); // the painter's circles, drawn in
    m_image.viewDrawn(QRect());
}
