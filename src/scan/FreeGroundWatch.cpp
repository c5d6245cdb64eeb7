// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FreeGroundWatch.h"

#include "calibration/MapScale.h"
#include "calibration/SafetyRadius.h"
#include "capture/CaptureImage.h"
#include "scan/CacheMarker.h"
#include "scan/FreeGround.h"
#include "templates/IconGeometry.h"

#include <vector>

namespace {

std::vector<QPoint> toVector(const QList<QPoint>& points) {
    return {points.begin(), points.end()};
}

} // namespace

FreeGroundWatch::FreeGroundWatch(const CaptureImage& image, const CacheMarker& marker,
                                 const MapScale& scale, QObject* parent)
    : QObject(parent), m_image(image), m_marker(marker), m_scale(scale) {
    connect(&scale, &MapScale::radiusChanged, this, [this] {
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

void FreeGroundWatch::tell() {
    const std::vector<QPoint> centres = toVector(m_marker.centres());
    const double perPixel = metersPerPixel();
    const double radius = double(SafetyDistance) / perPixel;
    const std::optional<MostRoom> room = mostRoom(innerArea(m_area, radius), centres, radius);
    m_told = true;
    m_roomMarked = room.has_value();
    m_roomSpot = room ? room->spot : QPoint();
    m_roomText = mostRoomText(room, !centres.empty(), perPixel);
    emit mostRoomChanged(m_roomMarked, m_roomSpot, m_roomText);
}

void FreeGroundWatch::viewChanged() {
    // A new grab: what was known of the last one is gone.
    if (m_told && m_areaGrab != m_image.grabNumber()) {
        m_told = false;
        emit mostRoomChanged(false, QPoint(), QString());
    }
}

QString FreeGroundWatch::readoutAt(const QPoint& at) const {
    if (!current())
        return QString();
    // On the most-room mark, what it marks.
    const QPoint off = at - m_roomSpot;
    if (m_roomMarked && off.x() * off.x() + off.y() * off.y() <= MarkReach * MarkReach)
        return m_roomText;
    return spotText(readSpot(at, toVector(m_marker.centres()), m_area, metersPerPixel(),
                             double(SafetyDistance)));
}
