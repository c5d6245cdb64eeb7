// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Any scan of the current grab ended: the circles it found count.
    void scanEnded();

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
    // placed on: a new grab takes them away, unless the view follows the map.
    //
    // While it follows (setFollowing), a new grab hides them until its whole region scan
    // found its circles; then they are carried as the map moved beneath the view between the
    // grab they were on and this one, as the circles' centres of both tell (MapMotion.h).
    // Carried farther than the view's own width or height off it, a point is dropped: a pan
    // back or a zoom out brings a nearer one back into the view, but one that far would only
    // come back with the error of the zoom estimated from the icons in the view grown many
    // times over. Where the motion cannot be told (too few icons agree), they stay hidden
    // and count for nothing, and ownPointsNote says so; each later grab's scan tries again
    // from the grab they were last on, so they come back where the map returns to what it
    // showed. An own point placed meanwhile, or a grab while not following, drops them.
    void addOwnPoint(const QPoint& at);
    // The own point within OwnPointReach pixels of `at`, nearest first; nothing when none.
    std::optional<QPoint> ownPointNear(const QPoint& at) const;
    void removeOwnPoint(const QPoint& point);
    QList<QPoint> ownPoints() const;

    // Whether the view follows the map ("Volg de kaart"). Turned off, points kept hidden are
    // dropped: no later grab can carry them.
    void setFollowing(bool following);
    // The text ownPointsNote tells while own points are kept hidden.
    static QString unfollowedText();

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
    // What the view says of the own points: why they are hidden, or an empty text.
    void ownPointsNote(const QString& text);

private:
    void tell();
    void viewChanged();
    bool current() const;
    // The circles' centres of the current grab and its own points.
    std::vector<QPoint> centres() const;
    // The own points placed anew on the current grab: the old ones dropped.
    void startOwnPoints();
    // The current grab's circles become those the own points' motion is told from.
    void keepReference();
    // A whole region scan of a new grab while following: the own points carried to it, or
    // kept hidden.
    void carryOwnPoints();
    void dropOwnPoints();
    void setNote(bool hidden);
    void emitOwnPoints();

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
    // The own points on the grab they were placed on or carried to, in its view pixels: not
    // rounded, so that many carries add no rounding of their own.
    QList<QPointF> m_ownPoints;
    quint64 m_ownGrab = 0;     // that grab
    QList<QPoint> m_reference; // its circles' centres
    QRect m_referenceArea;     // where they were looked for
    bool m_following = false;
    bool m_ownShown = false;   // their circles are out on the view
    bool m_unfollowed = false; // the note is out: the points are kept hidden
};
