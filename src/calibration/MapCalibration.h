#pragma once

#include <cstdint>
#include <functional>

#include "platform/Color.h"

class CaptureView;
class MapPixelRatio;
class QLabel;
class QSlider;
class QWidget;
class Setup;
class Shape;
class SpeedButton;

// The link to the map's zoom control and the map state it gives. The map state is
// off (marker hidden), unknown (the link must be made again after a grab, mapUnknown()) or
// linked (marker shown over the map's '+'). A zoom template hit links the marker and reads the
// zoom level from the slider mark below it, which sets the scale; the title then names map or
// satellite view. The heartbeat shows the state. The level and the view are read from the
// grab; the marks of the reading are drawn on the view.
class MapCalibration {
public:
    struct Controls {
        QWidget* window;       // its title carries the map state
        CaptureView* view;     // the capture view
        Shape* marker;         // the zoom marker
        QSlider* scaleBar;     // the scale track bar
        QLabel* scaleLabel;    // the scale label
        Shape* zoomIndicator;  // the zoom slot's indicator, blinks while unknown
        SpeedButton* zoomSlot; // the zoom slot's button, hints the state
        SpeedButton* pointerMode;
    };
    // forcePointerMode runs after the pointer-scan mode button was set down by the display.
    MapCalibration(const Controls& controls, Setup& setup, MapPixelRatio& pixelRatio,
                   std::function<void()> pointerModeForced);
    ~MapCalibration();
    MapCalibration(const MapCalibration&) = delete;
    MapCalibration& operator=(const MapCalibration&) = delete;

    bool mapUnknown() const { return m_mapUnknown; }
    void setMapUnknown(bool unknown) { m_mapUnknown = unknown; }
    bool linked() const;

    // A zoom template hit at scan position (x, y): marker over the '+', level read, state
    // known.
    void linkZoom(int x, int y);

    // Reads the zoom level below the marker: every slider-mark pixel in the probe rows sets
    // the title, and a supported level sets the scale and is marked red; a level above 7
    // shows a warning.
    void readZoomLevel();

    // True for map view, false for satellite view.
    bool isMapView();

    // After a grab: the map's pixel ratio is read again; a link that holds reads the level
    // again; otherwise the state becomes unknown when the zoom slot is on, else off.
    void grabTaken(bool autoZoom);

    // A recapture drops the link.
    void dropLink();

    // The heartbeat's display of the state.
    void showMapState();

    static void splitColor(TColor color, uint8_t& r, uint8_t& g, uint8_t& b);

private:
    Controls m_c;
    Setup& m_setup;
    MapPixelRatio& m_pixelRatio;
    std::function<void()> m_pointerModeForced;
    bool m_mapUnknown = false;
    bool m_helpCursorShown = false; // the application cursor is set once and restored once
};
