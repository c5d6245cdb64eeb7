// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FreeGroundWatch.h"

#include "calibration/MapScale.h"
#include "calibration/SafetyRadius.h"
#include "capture/CaptureImage.h"
#include "scan/CacheMarker.h"
#include "scan/FreeGround.h"
#include "scan/MapMotion.h"
#include "settings/SettingsFile.h"
#include "templates/IconGeometry.h"

#include <algorithm>
#include <vector>

// Turns each whole region scan into an area of known centres, then measures the circles and own
// points against it for the mark, the tint and the readout. The area and the own points each carry
// the number of the grab they belong to and count only while it is the image's current one. A
// region scan sets the area first, then carries the own points, then tells the result. Own points
// of an older grab can stay stored but hidden, with the circles they were seen among, until a scan
// carries them over.
FreeGroundWatch::FreeGroundWatch(const CaptureImage& image, const CacheMarker& marker,
                                 const MapScale& scale, SettingsFile& settings, QObject* parent)
    : QObject(parent), m_image(image), m_marker(marker), m_scale(scale), m_settings(settings) {
    connect(&scale, &MapScale::radiusChanged, this, [this] {
        // Points kept hidden give an empty list here, so a new radius does not bring them back
        // onto the view.
        if (!ownPoints().isEmpty())
            emitOwnPoints();
        if (current())
            tell();
    });
    // A scale changed by less than a whole pixel of radius still changes the distances.
    connect(&scale, &MapScale::scaleShown, this, [this] {
        if (current())
            tell();
    });
    connect(&image, &CaptureImage::viewChanged, this, &FreeGroundWatch::viewChanged);
}

void FreeGroundWatch::scanEnded() {
    // The pointer's scans add circles to a grab scanned whole before.
    if (!m_ownPoints.isEmpty() && m_ownGrab == m_image.grabNumber())
        keepReference();
    if (current())
        tell();
}

bool FreeGroundWatch::current() const {
    return !m_area.isNull() && m_areaGrab == m_image.grabNumber();
}

QRect FreeGroundWatch::scannedArea() const {
    return current() ? m_area : QRect();
}

double FreeGroundWatch::metersPerPixel() const {
    return m_scale.metersPerScreenPixel();
}

void FreeGroundWatch::regionScanned(const QRect& positions) {
    const QSize grab = m_image.grab().size();
    // A whole icon fits the grab at positions 0 to width - 16, and is centred 7 pixels in.
    const QRect fits(0, 0, grab.width() - TemplateSide + 1, grab.height() - TemplateSide + 1);
    // With a grab 100 pixels wide, whole icons start in columns 0 to 84, so their centres lie in
    // columns 7 to 91.
    m_area = positions.intersected(fits).translated(7, 7);
    m_areaGrab = m_image.grabNumber();
    // Points already on this grab only renew their reference; those of an older one are carried
    // before the result is told, so that it counts them. Both branches read the area and grab
    // number just set.
    if (!m_ownPoints.isEmpty()) {
        if (m_ownGrab == m_image.grabNumber())
            keepReference();
        else if (m_following)
            carryOwnPoints();
    }
    tell();
}

std::vector<QPoint> FreeGroundWatch::centres() const {
    const QList<QPoint> circles = m_marker.centres();
    std::vector<QPoint> all(circles.begin(), circles.end());
    // An own point on top of a circle only repeats a centre, which leaves the distance to the
    // nearest one as it was.
    for (const QPoint& own : ownPoints())
        all.push_back(own);
    return all;
}

QList<QPoint> FreeGroundWatch::ownPoints() const {
    QList<QPoint> points;
    if (m_ownGrab == m_image.grabNumber())
        for (const QPointF& own : m_ownPoints)
            points.append(own.toPoint());
    return points;
}

void FreeGroundWatch::emitOwnPoints() {
    const QList<QPoint> points = ownPoints();
    m_ownShown = !points.isEmpty();
    emit ownPointsChanged(points, double(SafetyDistance) / metersPerPixel());
}

void FreeGroundWatch::startOwnPoints() {
    m_ownPoints.clear();
    m_ownGrab = m_image.grabNumber();
    keepReference();
    setNote(false);
}

void FreeGroundWatch::keepReference() {
    m_reference = m_marker.centres();
    // Where the last whole region scan of the grab looked, else anywhere in it.
    m_referenceArea = current() ? m_area : QRect(QPoint(0, 0), m_image.grab().size());
}

void FreeGroundWatch::addOwnPoint(const QPoint& at) {
    if (m_ownGrab != m_image.grabNumber())
        startOwnPoints();
    // Compared after rounding: a carried point at (10.4, 20) keeps a second one from being placed
    // at (10, 20).
    if (!ownPoints().contains(at))
        m_ownPoints.append(QPointF(at));
    emitOwnPoints();
    if (current())
        tell();
}

std::optional<QPoint> FreeGroundWatch::ownPointNear(const QPoint& at) const {
    std::optional<QPoint> nearest;
    // One above the squared reach, since the comparison below is strict: an offset of (6, 8) gives
    // 100 and is taken, (7, 8) gives 113 and is not. At equal distance the first in the list
    // stays.
    int best = OwnPointReach * OwnPointReach + 1;
    for (const QPoint& own : ownPoints()) {
        const QPoint off = own - at;
        const int squared = off.x() * off.x() + off.y() * off.y();
        if (squared < best) {
            best = squared;
            nearest = own;
        }
    }
    return nearest;
}

void FreeGroundWatch::removeOwnPoint(const QPoint& point) {
    if (m_ownGrab != m_image.grabNumber())
        return;
    const auto placed = std::find_if(m_ownPoints.begin(), m_ownPoints.end(),
                                     [&](const QPointF& own) { return own.toPoint() == point; });
    if (placed == m_ownPoints.end())
        return;
    m_ownPoints.erase(placed);
    emitOwnPoints();
    if (current())
        tell();
}

void FreeGroundWatch::carryOwnPoints() {
    const QList<QPoint> found = m_marker.centres();
    // The area is already the new grab's here, while the reference still describes the grab the
    // points were last on.
    const std::optional<MapMotion> motion =
        estimateMapMotion(m_reference, m_referenceArea, found, m_area);
    if (!motion) {
        // Kept on the grab they were on, hidden; the next grab tries again from there.
        setNote(true);
        return;
    }
    const QSizeF size = QSizeF(m_image.grab().size());
    // An 800 by 600 grab keeps carried points from -800 to 1600 across and from -600 to 1200 down.
    const QRectF kept = QRectF(QPointF(0, 0), size)
                            .adjusted(-size.width(), -size.height(), size.width(), size.height());
    QList<QPointF> carried;
    for (const QPointF& own : std::as_const(m_ownPoints)) {
        const QPointF to = motion->carried(own);
        if (kept.contains(to))
            carried.append(to);
    }
    // Points, grab, circles and area change together: the next carry starts from this set, and a
    // mix of two grabs would give a wrong motion.
    m_ownPoints = carried;
    m_ownGrab = m_image.grabNumber();
    m_reference = found;
    m_referenceArea = m_area;
    setNote(false);
    emitOwnPoints();
}

void FreeGroundWatch::dropOwnPoints() {
    m_ownPoints.clear();
    m_reference.clear();
    m_ownShown = false;
    emit ownPointsChanged({}, 0);
    setNote(false);
}

void FreeGroundWatch::setNote(bool hidden) {
    if (hidden == m_unfollowed)
        return;
    m_unfollowed = hidden;
    emit ownPointsNote(hidden ? unfollowedText() : QString());
}

QString FreeGroundWatch::unfollowedText() {
    return tr("Eigen punten: de kaart bewoog onvolgbaar (te weinig iconen)");
}

void FreeGroundWatch::setFollowing(bool following) {
    m_following = following;
    // Points waiting for a grab to be carried to wait for nothing now.
    if (!following && !m_ownPoints.isEmpty() && m_ownGrab != m_image.grabNumber())
        dropOwnPoints();
}

void FreeGroundWatch::tell() {
    const std::vector<QPoint> centres = this->centres();
    const double perPixel = metersPerPixel();
    const double radius = double(SafetyDistance) / perPixel;
    const QRect inner = innerArea(m_area, radius);
    const bool tinted = m_settings.peekFlag(SettingKey::FreeTint);
    QImage tint;
    const std::optional<MostRoom> room =
        mostRoom(inner, centres, radius, tinted ? &tint : nullptr, TintColour);
    // Told once more after the setting is turned off: the null picture then takes the old tint
    // away.
    if (tinted || m_tinted)
        emit freeGroundTinted(tint, inner.topLeft());
    m_tinted = tinted;
    m_told = true;
    // Stored before the signal, so that a receiver asking for the mark during it gets the new
    // values.
    m_roomMarked = room.has_value();
    m_roomSpot = room ? room->spot : QPoint();
    m_roomText = mostRoomText(room, !centres.empty(), perPixel);
    emit mostRoomChanged(m_roomMarked, m_roomSpot, m_roomText);
}

void FreeGroundWatch::viewChanged() {
    // A new grab: what was known of the last one is gone, its own points too; while
    // following they are hidden until its scan carries them.
    if (!m_ownPoints.isEmpty() && m_ownGrab != m_image.grabNumber()) {
        if (!m_following) {
            dropOwnPoints();
        } else if (m_ownShown) {
            // Tells the hiding once per showing; the points themselves stay for the next region
            // scan to carry.
            m_ownShown = false;
            emit ownPointsChanged({}, 0);
        }
    }
    if (m_told && m_areaGrab != m_image.grabNumber()) {
        m_told = false;
        emit mostRoomChanged(false, QPoint(), QString());
        if (m_tinted)
            emit freeGroundTinted(QImage(), QPoint());
        m_tinted = false;
    }
}

QString FreeGroundWatch::readoutAt(const QPoint& at) const {
    // Before a whole region scan (the pointer's scans), nothing is known to be free, but a
    // circle already found is near or not.
    if (!current()) {
        const std::vector<QPoint> known = centres();
        return known.empty() ? QString()
                             : spotText(readSpot(at, known, QRect(), metersPerPixel(),
                                                 double(SafetyDistance)));
    }
    // On the most-room mark, what it marks.
    const QPoint off = at - m_roomSpot;
    // The mark must be checked too: without one the spot is (0, 0), and the text would show near
    // the view's corner.
    if (m_roomMarked && off.x() * off.x() + off.y() * off.y() <= MarkReach * MarkReach)
        return m_roomText;
    return spotText(readSpot(at, centres(), m_area, metersPerPixel(), double(SafetyDistance)));
}
