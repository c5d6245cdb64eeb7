#pragma once

#include <QRect>

class ImageControl;
class MapPixelRatio;
class QLabel;
class QSlider;
class Setup;

// The map scale chosen on the scale track bar and the safety circles drawn at it: every hit
// of a cache icon gets a red circle of 161 m around it, drawn on the capture view's view
// layer and shown at once. The radius is in map pixels times the map's pixel ratio. The
// settings fill and fill_light are read for every circle.
class SafetyCircles {
public:
    SafetyCircles(ImageControl& view, QSlider& scaleBar, QLabel& scaleLabel, Setup& setup,
                  const MapPixelRatio& pixelRatio);

    // The scale in metres: 5, 10, 20, 50, 100, 200 or 400.
    int scaleMeters() const { return m_scaleMeters; }
    void setScaleMeters(int meters) { m_scaleMeters = meters; }
    double metersPerPixel() const;
    int radius() const; // of the circles in screen pixels

    // The track bar moved: the scale and its label follow; a position outside 1 to 7 keeps
    // the scale.
    void scaleBarChanged();

    // The label shows the scale and the pixel ratio as they are.
    void showScale();

    // Draws the circle of a hit at scan position (x, y), centred on (x + 7, y + 7), on the
    // view layer of the capture view.
    void markCache(int x, int y);

private:
    ImageControl& m_view;
    QSlider& m_scaleBar;
    QLabel& m_scaleLabel;
    Setup& m_setup;
    const MapPixelRatio& m_pixelRatio;
    int m_scaleMeters = 0;
};
