#include "scan/FreeGroundWatch.h"

#include "calibration/MapScale.h"
#include "calibration/SafetyRadius.h"
#include "capture/CaptureImage.h"
#include "scan/CacheMarker.h"
#include "scan/FreeGround.h"
#include "settings/SettingsFile.h"
#include "templates/IconGeometry.h"

#include <vector>

FreeGroundWatch::FreeGroundWatch(const CaptureImage& image, const CacheMarker& marker,
                                 const MapScale& scale, SettingsFile& settings, QObject* parent)
    : QObject(parent), m_image(image), m_marker(marker), m_scale(scale), m_settings(settings) {
    connect(&scale, &MapScale::radiusChanged, this, [this] {
        if (!ownPoints().isEmpty())
            emit ownPointsChanged(m_ownPoints, double(SafetyDistance) / metersPerPixel());
        if (current())
            tell();
    });
    connect(&image, &CaptureImage::viewChanged, this, &FreeGroundWatch::viewChanged);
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
    m_area = positions.intersected(fits).translated(7, 7);
    m_areaGrab = m_image.grabNumber();
    tell();
}

std::vector<QPoint> FreeGroundWatch::centres() const {
    const QList<QPoint> circles = m_marker.centres();
    std::vector<QPoint> all(circles.begin(), circles.end());
    for (const QPoint& own : ownPoints())
        all.push_back(own);
    return all;
}

QList<QPoint> FreeGroundWatch::ownPoints() const {
    return m_ownGrab == m_image.grabNumber() ? m_ownPoints : QList<QPoint>();
}

void FreeGroundWatch::addOwnPoint(const QPoint& at) {
    if (m_ownGrab != m_image.grabNumber()) {
        m_ownPoints.clear();
        m_ownGrab = m_image.grabNumber();
    }
    if (!m_ownPoints.contains(at))
        m_ownPoints.append(at);
    emit ownPointsChanged(m_ownPoints, double(SafetyDistance) / metersPerPixel());
    if (current())
        tell();
}

std::optional<QPoint> FreeGroundWatch::ownPointNear(const QPoint& at) const {
    std::optional<QPoint> nearest;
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
    if (m_ownGrab != m_image.grabNumber() || !m_ownPoints.removeOne(point))
        return;
    emit ownPointsChanged(m_ownPoints, double(SafetyDistance) / metersPerPixel());
    if (current())
        tell();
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
    if (tinted || m_tinted)
        emit freeGroundTinted(tint, inner.topLeft());
    m_tinted = tinted;
    m_told = true;
    m_roomMarked = room.has_value();
    m_roomSpot = room ? room->spot : QPoint();
    m_roomText = mostRoomText(room, !centres.empty(), perPixel);
    emit mostRoomChanged(m_roomMarked, m_roomSpot, m_roomText);
}

void FreeGroundWatch::viewChanged() {
    // A new grab: what was known of the last one is gone, its own points too.
    if (!m_ownPoints.isEmpty() && m_ownGrab != m_image.grabNumber()) {
        m_ownPoints.clear();
        emit ownPointsChanged({}, 0);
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
    if (m_roomMarked && off.x() * off.x() + off.y() * off.y() <= MarkReach * MarkReach)
        return m_roomText;
    return spotText(readSpot(at, centres(), m_area, metersPerPixel(), double(SafetyDistance)));
}
