#pragma once

#include <optional>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class CacheMarker;
class CaptureImage;
class MapScale;
class SettingsFile;

// The free ground of the current grab: where the last whole region scan of it looked for
// icons (the view, or the grid rectangle), the centres of the circles it drew (CacheMarker)
// and the scale (MapScale). After each such scan, and when the radius changes, it tells the
// spot with the most room (FreeGround.h); it answers the readout of any spot at once, with
// no scan. With the setting freetint ("1"; read without writing it) it also tells the free
// ground as a tint. A new grab forgets it all until its first whole region scan.
class FreeGroundWatch : public QObject {
    Q_OBJECT
public:
    FreeGroundWatch(const CaptureImage& image, const CacheMarker& marker, const MapScale& scale,
                    SettingsFile& settings, QObject* parent = nullptr);

    // The colour of the free ground's tint.
    static constexpr QRgb TintColour = qRgba(0, 170, 70, 56);

    // A region scan of the current grab went over every scan position of `positions` (the
    // top left corners of the icons it tried): the circles' centres it could find lie 7 pixels
    // in, where a whole icon fits the grab.
    void regionScanned(const QRect& positions);

    // How near the most-room spot the readout tells what the mark stands for, in pixels.
    static constexpr int MarkReach = 10;
    // The readout at view pixel `at`: FreeGround.h's spotText, or near the most-room spot
    // the mark's text. Before a whole region scan of the current grab (the pointer's scans)
    // no spot is known to be free: near a circle found it is "te dichtbij", elsewhere
    // outside the scanned area; empty while the grab has no circle at all.
    QString readoutAt(const QPoint& at) const;

    // The area whose centres are known, in view pixels; null while nothing was scanned.
    QRect scannedArea() const;

    // Own points: a spot the map does not show (a hidden stage, a solved puzzle's final, an own
    // planned stage), placed by hand on the current grab, in view pixels. Each counts as a
    // circle's centre for the readout and the most room. They belong to the grab they were
    // placed on: a new grab (also a live picture) takes them away.
    void addOwnPoint(const QPoint& at);
    // The own point within OwnPointReach pixels of `at`, nearest first; nothing when none.
    std::optional<QPoint> ownPointNear(const QPoint& at) const;
    void removeOwnPoint(const QPoint& point);
    QList<QPoint> ownPoints() const;

    // The most room last told, for the current grab: whether a spot is marked, the spot and
    // the mark's text (empty while nothing of the current grab was scanned).
    bool roomMarked() const { return current() && m_roomMarked; }
    QPoint roomSpot() const { return m_roomSpot; }
    QString roomText() const { return current() ? m_roomText : QString(); }
    // Metres per screen pixel of the scale in use.
    double metersPerPixel() const;
    static constexpr int OwnPointReach = 10;

signals:
    // The most room: `marked` with its spot in view pixels, and the mark's text ("meeste
    // ruimte: 245 m", or why there is none); an empty text once a new grab forgot it.
    void mostRoomChanged(bool marked, const QPoint& spot, const QString& text);
    // The free ground as a tint of the spots whose circle fits the scanned area and has no
    // centre in it, its top left pixel at `topLeft` in view pixels; a null picture when the
    // tint is off or was forgotten.
    void freeGroundTinted(const QImage& tint, const QPoint& topLeft);
    // The own points of the current grab changed, with the radius of their circles in pixels.
    void ownPointsChanged(const QList<QPoint>& points, double radius);

private:
    void tell();
    void viewChanged();
    bool current() const;
    // The circles' centres of the current grab and its own points.
    std::vector<QPoint> centres() const;

    const CaptureImage& m_image;
    const CacheMarker& m_marker;
    const MapScale& m_scale;
    SettingsFile& m_settings;
    bool m_tinted = false;  // a tint is out
    QRect m_area;           // the centres' area of the last whole region scan
    quint64 m_areaGrab = 0; // the grab it was scanned on
    bool m_told = false;    // a mark or its text is out for that grab
    bool m_roomMarked = false;
    QPoint m_roomSpot;
    QString m_roomText;
    QList<QPoint> m_ownPoints;
    quint64 m_ownGrab = 0; // the grab they were placed on
};
