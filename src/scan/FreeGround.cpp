#include "scan/FreeGround.h"

#include "scan/DistanceField.h"

#include <cmath>

QRect innerArea(const QRect& area, double radius) {
    if (area.isEmpty() || radius < 0)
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
    if (!area.contains(at))
        reading.state = SpotReading::State::Outside;
    else if (reading.meters && *reading.meters < radiusMeters)
        reading.state = SpotReading::State::TooClose;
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
                   ? QStringLiteral("vrij: %1 m tot de dichtstbijzijnde cache").arg(meters())
                   : QStringLiteral("vrij: geen cache in het gescande gebied");
    case SpotReading::State::TooClose:
        return QStringLiteral("te dichtbij: %1 m").arg(meters());
    case SpotReading::State::NearEdge:
        return QStringLiteral("onbekend: te dicht bij de rand");
    case SpotReading::State::Outside:
        break;
    }
    return QStringLiteral("onbekend: buiten het gescande gebied");
}

std::optional<MostRoom> mostRoom(const QRect& inner, const std::vector<QPoint>& centres,
                                 double radius) {
    if (inner.isEmpty() || centres.empty())
        return std::nullopt;
    MostRoom best;
    best.squared = -1;
    // Within an envelope piece the distance is a parabola in x: its largest lies at one of
    // the piece's ends, and nowhere between them, so the ends alone find the first largest.
    forEachEnvelopeRow(inner, centres, [&](int y, const EnvelopePiece* pieces, size_t count) {
        for (size_t k = 0; k < count; ++k) {
            const EnvelopePiece& piece = pieces[k];
            for (const int x : {piece.first, piece.last}) {
                const std::int64_t dx = std::int64_t(x) - piece.column;
                const std::int64_t squared = dx * dx + piece.height;
                if (squared > best.squared) {
                    best.squared = squared;
                    best.spot = QPoint(x, y);
                }
            }
        }
    });
    // Free: no centre nearer than the radius.
    if (std::sqrt(double(best.squared)) < radius)
        return std::nullopt;
    return best;
}

QString mostRoomText(const std::optional<MostRoom>& room, bool anyCentre, double metersPerPixel) {
    if (!anyCentre)
        return QStringLiteral("meeste ruimte: geen cache gevonden");
    if (!room)
        return QStringLiteral("meeste ruimte: geen vrije plek");
    return QStringLiteral("meeste ruimte: %1 m")
        .arg(std::lround(std::sqrt(double(room->squared)) * metersPerPixel));
}
