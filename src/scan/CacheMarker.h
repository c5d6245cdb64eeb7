// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>

class CaptureImage;
class MapScale;
class SettingsFile;

// The safety circles: every hit of a cache icon gets a red circle of 161 m around it, drawn
// on the capture image's view at the radius the map scale tells. The settings fill and
// fill_light are read for every circle.
//
// When the radius changes after circles were drawn on the current grab (a scale bar read
// while a scan ran or after it), they are drawn again at the new radius.
class CacheMarker : public QObject {
    Q_OBJECT
public:
    // Follows the radius `scale` tells.
    CacheMarker(CaptureImage& image, SettingsFile& settings, const MapScale& scale,
                QObject* parent = nullptr);

    int radius() const { return m_radius; } // of the circles in screen pixels

    // Draws the circle of a hit at scan position (x, y), centred on (x + 7, y + 7), on the
    // capture image's view.
    void markCache(int x, int y);

private:
    // A new radius: the circles on the current grab are drawn again at it.
    void setRadius(int radius);
    // The circles' fill from the settings fill and fill_light; none when not filled.
    std::optional<int> circleShade();
    void redrawCircles();

    CaptureImage& m_image;
    SettingsFile& m_settings;
    int m_radius;
    // The circles on the current grab: their centres, and the view as it was before the
    // first of them, to draw them again on.
    QList<QPoint> m_centres;
    QImage m_unmarkedView;
    quint64 m_centresGrab = 0; // the grab's number
};
