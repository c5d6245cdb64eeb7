#pragma once

#include <optional>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class CaptureImage;
class MapPixelRatio;
class SettingsFile;

// The map scale and the safety circles drawn at it: every hit of a cache icon gets a red
// circle of 161 m around it, drawn on the capture image's view. The scale is one of the
// seven steps of the scale track bar, the radius then in map pixels times the map's pixel
// ratio; or a scale taken on the screen (a distance over its length in screen pixels), read
// off the map's scale bar or measured by hand. A scale bar's reading holds until a step is
// chosen, a measurement is made or no bar is found any more (the step serves again); a
// measurement holds until a step is chosen or a scale bar is read. The settings fill and
// fill_light are read for every circle.
//
// When the scale changes after circles were drawn on the current grab (a scale bar read
// while a scan ran or after it), they are drawn again at the new radius.
class CacheMarker : public QObject {
    Q_OBJECT
public:
    CacheMarker(CaptureImage& image, SettingsFile& settings, const MapPixelRatio& pixelRatio,
                QObject* parent = nullptr);

    enum class Source { Step, Measured, ScaleBar };

    // The step's scale in metres: 5, 10, 20, 50, 100, 200 or 400.
    int scaleMeters() const { return m_scaleMeters; }
    void setScaleMeters(int meters) { m_scaleMeters = meters; }
    Source source() const { return m_source; }
    // Metres per map pixel of the step; metres per screen pixel of a measured scale.
    double metersPerPixel() const;
    int radius() const; // of the circles in screen pixels

    // A step of the scale chosen (track bar position 1 to 7, or a zoom level read): the
    // scale follows and is shown; a position outside 1 to 7 keeps the scale.
    void chooseStep(int position);

    // `meters` measured as `pixels` screen pixels long (both above zero): the scale follows
    // and is shown.
    void setMeasuredScale(double meters, double pixels);

    // A scale bar read: `meters` drawn `pixels` screen pixels long, `reading` as shown
    // ("200 m = 123 px"). A scale within 2 % of a scale bar's scale in use keeps that one.
    void setScaleBarScale(double meters, double pixels, const QString& reading);

    // No scale bar was found: a scale bar's scale gives way to the step; the label says so.
    void scaleBarMissing();

    // Tells the scale and the pixel ratio as they are (scaleShown).
    void showScale();

    // Draws the circle of a hit at scan position (x, y), centred on (x + 7, y + 7), on the
    // capture image's view.
    void markCache(int x, int y);

signals:
    // The track bar position of the scale (0 when it is none of the steps), the label's
    // caption ("200m", "200m ×2", "gemeten", "balk") and its hint: where the scale came from.
    void scaleShown(int position, const QString& caption, const QString& hint);

private:
    void takeScale(Source source, double meters, double pixels);
    // The circles' fill from the settings fill and fill_light; none when not filled.
    std::optional<int> circleShade();
    // Draws the circles again when the radius is no more `radiusBefore`.
    void redrawIfResized(int radiusBefore);
    void redrawCircles();

    CaptureImage& m_image;
    SettingsFile& m_settings;
    const MapPixelRatio& m_pixelRatio;
    int m_scaleMeters = 0;
    Source m_source = Source::Step;
    double m_measuredMeters = 0;
    double m_measuredPixels = 0;
    QString m_reading;              // of the scale bar in use
    bool m_scaleBarMissing = false; // the last look for a scale bar found none
    // The circles on the current grab: their centres, and the view as it was before the
    // first of them, to draw them again on.
    QList<QPoint> m_centres;
    QImage m_unmarkedView;
    quint64 m_centresGrab = 0; // the grab's number
};
