// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class CacheMarker;
class CaptureImage;
class MapScale;

// The free ground of the current grab: where the last whole region scan of it looked for
// icons (the view, or the grid rectangle), the centres of the circles it drew (CacheMarker)
// and the scale (MapScale). After each such scan, and when the radius changes, it tells the
// spot with the most room (FreeGround.h); it answers the readout of any spot at once, with
// no scan. A new grab forgets it all until its first whole region scan.
class FreeGroundWatch : public QObject {
    Q_OBJECT
public:
    FreeGroundWatch(const CaptureImage& image, const CacheMarker& marker, const MapScale& scale,
                    QObject* parent = nullptr);

    // A region scan of the current grab went over every scan position of `positions` (the
    // top left corners of the icons it tried): the circles' centres it could find lie 7 pixels
    // in, where a whole icon fits the grab.
    void regionScanned(const QRect& positions);

    // How near the most-room spot the readout tells what the mark stands for, in pixels.
    static constexpr int MarkReach = 10;
    // The readout at view pixel `at`: FreeGround.h's spotText, or near the most-room spot
    // the mark's text; empty while nothing of the current grab was scanned.
    QString readoutAt(const QPoint& at) const;

    // The area whose centres are known, in view pixels; null while nothing was scanned.
    QRect scannedArea() const;

signals:
    // The most room: `marked` with its spot in view pixels, and the mark's text ("meeste
    // ruimte: 245 m", or why there is none); an empty text once a new grab forgot it.
    void mostRoomChanged(bool marked, const QPoint& spot, const QString& text);

private:
    void tell();
    void viewChanged();
    bool current() const;
    // Metres per screen pixel of the scale in use.
    double metersPerPixel() const;

    const CaptureImage& m_image;
    const CacheMarker& m_marker;
    const MapScale& m_scale;
    QRect m_area;           // the centres' area of the last whole region scan
    quint64 m_areaGrab = 0; // the grab it was scanned on
    bool m_told = false;    // a mark or its text is out for that grab
    bool m_roomMarked = false;
    QPoint m_roomSpot;
    QString m_roomText;
};
