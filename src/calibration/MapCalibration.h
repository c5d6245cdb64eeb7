// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Color.h"

#include <cstdint>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class CaptureImage;
class MapPixelRatio;
class SettingsFile;

// What the program knows of the map's zoom control:
//  - Off: no link, and none is looked for;
//  - Unknown: the zoom slot is on and the link must be made again after a grab: the pointer
//    scan looks for the '+' only, and every beat shows the state (help cursor, title,
//    blinking indicator, pointer mode);
//  - Linked: the zoom marker lies over the map's '+'.
enum class MapState { Off, Unknown, Linked };

// The link to the map's zoom control and the map state it gives. A zoom template hit links
// the marker and reads the zoom level from the slider mark below it, which sets the scale;
// the title then names map or satellite view. The level and the view are read from the
// grab; the marks of the reading are drawn on the view.
class MapCalibration : public QObject {
    Q_OBJECT
public:
    // The marker is markerSize large; the capture view starts at client column viewLeft.
    MapCalibration(CaptureImage& image, SettingsFile& settings, MapPixelRatio& pixelRatio,
                   const QSize& markerSize, int viewLeft, QObject* parent = nullptr);

    MapState state() const { return m_state; }
    bool mapUnknown() const { return m_state == MapState::Unknown; }
    // Unknown, or known again (off, or linked where the link holds).
    void setMapUnknown(bool unknown);
    bool linked() const { return m_state == MapState::Linked; }
    // The zoom marker in window-client coordinates, where it was last placed.
    QRect marker() const { return m_marker; }

    // The font the debug count is written in.
    void setDebugFont(const QFont& font) { m_debugFont = font; }

    // A zoom template hit at scan position (x, y): marker over the '+', level read, state
    // linked.
    void linkZoom(int x, int y);

    // Reads the zoom level below the marker: every slider-mark pixel in the probe rows sets
    // the title, and a supported level sets the scale and is marked red; a level above 7
    // raises a warning.
    void readZoomLevel();

    // True for map view, false for satellite view.
    bool isMapView();

    // After a grab: the map's pixel ratio is read again; a link that holds reads the level
    // again; otherwise the state becomes unknown when the zoom slot is on, else off.
    void grabTaken(bool autoZoom);

    // A recapture drops the link.
    void dropLink();

    // The heartbeat's display of the state (mapStateShown); while unknown also the title,
    // and the pointer mode is asked for.
    void showMapState();

    static void splitColor(TColor color, uint8_t& r, uint8_t& g, uint8_t& b);

signals:
    void markerChanged(bool shown, const QRect& marker);
    void titleChanged(const QString& title);
    // A supported zoom level was read: the scale's step.
    void zoomLevelRead(int level);
    void warning(const QString& text);
    // Every beat: the state, and whether the zoom indicator is bright (red) or dark (maroon)
    // in its blink.
    void mapStateShown(MapState state, bool indicatorBright);
    void pointerModeNeeded();

private:
    void setState(MapState state);

    CaptureImage& m_image;
    SettingsFile& m_settings;
    MapPixelRatio& m_pixelRatio;
    const QSize m_markerSize;
    const int m_viewLeft;
    MapState m_state = MapState::Off;
    QRect m_marker;
    bool m_indicatorBright = true;
    QFont m_debugFont;
};
Q_DECLARE_METATYPE(MapState)
