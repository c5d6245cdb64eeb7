// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/ViewOverlay.h"
#include "scan/SafetyCircle.h"

#include <optional>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <utility>
#include <vector>

class CaptureImage;
class MapScale;
class SettingsFile;

// The safety circles: every hit of a cache icon gets a red circle of 161 m around it, drawn
// on the capture image's view at the radius the map scale tells. The settings fill and
// fill_light are read for every circle. A hit of a kind given another radius gets a dashed
// circle of that radius instead (SafetyCircle.h), never filled; it marks where a cache may
// lie, not the rule, so its centre is not among centres().
//
// The circles are the view's overlay (see CaptureImage): a hit costs no drawing until the
// view is shown or asked for, and the view keeps no copy of its own for them. Circles too
// large for the kept shapes (CircleSpans::MaxRadius) are drawn into the view at once.
//
// When the radius changes after circles were drawn on the current grab (a scale bar read
// while a scan ran or after it), they are drawn again at the new radius.
class CacheMarker : public QObject, public ViewOverlay {
    Q_OBJECT
public:
    // Follows the radius `scale` tells.
    CacheMarker(CaptureImage& image, SettingsFile& settings, const MapScale& scale,
                QObject* parent = nullptr);
    ~CacheMarker() override;

    int radius() const { return m_radius; } // of the circles in screen pixels
    // The centres of the rule's circles drawn on the current grab.
    QList<QPoint> centres() const;

    static constexpr int RuleMeters = 161;
    // Draws the circle of a hit at scan position (x, y), centred on (x + 7, y + 7), on the
    // capture image's view: the rule's circle, or a dashed one of `meters`.
    void markCache(int x, int y, int meters = RuleMeters);
    // The circles on the current grab go: the view is as it was before the first of them.
    void clearCircles();

    // ViewOverlay: the circles of the current grab.
    const std::vector<QRect>& overlayRects() const override;
    void drawOverlay(QImage& part, const QPoint& origin) const override;

private:
    // A new radius: the circles on the current grab are drawn again at it.
    void setRadius(int radius);
    // The circles' fill from the settings fill and fill_light; none when not filled.
    std::optional<int> circleShade();
    void redrawCircles();
    bool current() const; // the circles are of the current grab

    // The dashed circles at the current radius, in pixels.
    std::vector<DashedCircle> dashedCircles() const;

    CaptureImage& m_image;
    SettingsFile& m_settings;
    const MapScale& m_scale;
    int m_radius;
    // The hits of kinds of another radius on the current grab: centre and metres.
    std::vector<std::pair<QPoint, int>> m_dashed;
    // The circles on the current grab, each with the fill it was drawn with, the parts of the
    // view they cover (one rectangle a hit), and the view as it was before the first of them,
    // to draw them again on (it shares the grab's pixels unless something else was drawn
    // first).
    std::vector<PlacedCircle> m_circles;
    std::vector<QRect> m_areas;
    QImage m_unmarkedView;
    quint64 m_centresGrab = 0; // the grab's number
    // The fill last read, and the settings' held version it was read in (0: not held).
    std::optional<int> m_shade;
    quint64 m_shadeVersion = 0;
};
