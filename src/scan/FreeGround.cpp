// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FreeGround.h"

#include "scan/DistanceField.h"

#include <cmath>
#include <QCoreApplication>

QRect innerArea(const QRect& area, double radius) {
    // (Also none for a radius too large for the area, or not a number.)
    if (area.isEmpty() || !(radius >= 0) || 2 * radius > area.width() - 1 ||
        2 * radius > area.height() - 1)
        return {};
    const int left = int(std::ceil(area.left() + radius));
    const int top = int(std::ceil(area.top() + radius));
    const int right = int(std::floor(area.right() - radius));
    const int bottom = int(std::floor(area.bottom() - radius));
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

SpotReading readSpot(const QPoint& at, const std::vector<QPoint>& centres, const QRect& area,
                     double metersPerPixel, double radiusMeters) {
    SpotReading reading;
    const std::int64_t squared = squaredDistanceToNearest(at, centres);
    if (squared != NoPoint)
        reading.meters = std::sqrt(double(squared)) * metersPerPixel;
    // A centre within the radius is known wherever the spot lies.
    if (reading.meters && *reading.meters < radiusMeters)
        reading.state = SpotReading::State::TooClose;
    else if (!area.contains(at))
        reading.state = SpotReading::State::Outside;
    else if (!innerArea(area, radiusMeters / metersPerPixel).contains(at))
        reading.state = SpotReading::State::NearEdge;
    else
        reading.state = SpotReading::State::Free;
    return reading;
}

QString spotText(const SpotReading& reading) {
    const auto meters = [&] { return QString::number(std::lround(*reading.meters)); };
    switch (reading.state) {
    case SpotReading::State::Free:
        return reading.meters
                   ? QCoreApplication::translate("FreeGround",
                                                 "vrij: %1 m tot de dichtstbijzijnde cache")
                         .arg(meters())
                   : QCoreApplication::translate("FreeGround",
                                                 "vrij: geen cache in het gescande gebied");
    case SpotReading::State::TooClose:
        return QCoreApplication::translate("FreeGround", "te dichtbij: %1 m").arg(meters());
    case SpotReading::State::NearEdge:
        return QCoreApplication::translate("FreeGround", "onbekend: te dicht bij de rand");
    case SpotReading::State::Outside:
        break;
    }
    return QCoreApplication::translate("FreeGround", "onbekend: buiten het gescande gebied");
}

std::optional<MostRoom> mostRoom(const QRect& inner, const std::vector<QPoint>& centres,
                                 double radius, QImage* freeTint, QRgb tint) {
    if (freeTint) {
        *freeTint =
            inner.isEmpty() ? QImage() : QImage(inner.size(), QImage::Format_ARGB32_Premultiplied);
        if (!inner.isEmpty())
            freeTint->fill(Qt::transparent);
    }
    if (inner.isEmpty())
        return std::nullopt;
    if (centres.empty()) {
        if (freeTint)
            freeTint->fill(tint);
        return std::nullopt;
    }
    // Free: no centre nearer than the radius, squared (pixels lie on whole numbers).
    const auto freeFrom = std::int64_t(std::ceil(radius * radius));
    const QRgb premultiplied = qPremultiply(tint);
    MostRoom best;
    best.squared = -1;
    forEachDistanceRow(inner, centres, [&](int y, const std::int64_t* squared) {
        for (int i = 0; i < inner.width(); ++i)
            if (squared[i] > best.squared) {
                best.squared = squared[i];
                best.spot = QPoint(inner.left() + i, y);
            }
        if (freeTint) {
            auto* row = reinterpret_cast<QRgb*>(freeTint->scanLine(y - inner.top()));
            for (int i = 0; i < inner.width(); ++i)
                if (squared[i] >= freeFrom)
                    row[i] = premultiplied;
        }
    });
    // Free: no centre nearer than the radius.
    if (std::sqrt(double(best.squared)) < radius)
        return std::nullopt;
    return best;
}

QString mostRoomText(const std::optional<MostRoom>& room, bool anyCentre, double metersPerPixel) {
    if (!anyCentre)
        return QCoreApplication::translate("FreeGround", "meeste ruimte: geen cache gevonden");
    if (!room)
        return QCoreApplication::translate("FreeGround", "meeste ruimte: geen vrije plek");
    return QCoreApplication::translate("FreeGround", "meeste ruimte: %1 m")
        .arg(std::lround(std::sqrt(double(room->squared)) * metersPerPixel));
}
