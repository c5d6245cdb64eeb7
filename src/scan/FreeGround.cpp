// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/FreeGround.h"

#include "scan/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>
#include <vector>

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

namespace {

// The farthest spot of one row (the first among equals), from its envelope's pieces: within
// a piece the distance is a parabola in x, largest at one of its ends and nowhere between.
MostRoom rowMost(const std::vector<EnvelopePiece>& pieces, int y) {
    MostRoom most;
    most.squared = -1;
    for (const EnvelopePiece& piece : pieces)
        for (const int x : {piece.first, piece.last}) {
            const std::int64_t dx = std::int64_t(x) - piece.column;
            const std::int64_t squared = dx * dx + piece.height;
            if (squared > most.squared) {
                most.squared = squared;
                most.spot = QPoint(x, y);
            }
        }
    return most;
}

// The least whole number whose square is at least `squared`.
std::int64_t ceilSqrt(std::int64_t squared) {
    auto root = std::int64_t(std::sqrt(double(squared)));
    while (root * root < squared)
        ++root;
    while (root > 0 && (root - 1) * (root - 1) >= squared)
        --root;
    return root;
}

// Every SampleStep-th row is measured first; a row between two measured ones is measured only
// when its bound (the distance moves by at most a pixel a row) reaches the most measured.
constexpr int SampleStep = 8;

// The farthest spot of `inner` (the first in row order among equals), measured on the rows
// that may hold it: every SampleStep-th and the last first, then the rows between whose bound
// from the measured rows above and below reaches the most of those.
MostRoom farthestSampled(const QRect& inner, const std::vector<QPoint>& centres) {
    RowEnvelopes envelopes(inner, centres);
    std::vector<int> rows;
    std::vector<MostRoom> sampled;
    std::int64_t lower = -1; // the most room is at least this (squared)
    for (int y = inner.top();; y = std::min(y + SampleStep, inner.bottom())) {
        rows.push_back(y);
        sampled.push_back(rowMost(envelopes.row(y), y));
        lower = std::max(lower, sampled.back().squared);
        if (y == inner.bottom())
            break;
    }
    envelopes.restart();
    MostRoom best;
    best.squared = -1;
    const auto take = [&](const MostRoom& most) {
        if (most.squared > best.squared)
            best = most;
    };
    for (size_t k = 0; k < sampled.size(); ++k) {
        take(sampled[k]);
        if (k + 1 == sampled.size())
            break;
        const int above = rows[k], below = rows[k + 1];
        const std::int64_t rootAbove = ceilSqrt(sampled[k].squared);
        const std::int64_t rootBelow = ceilSqrt(sampled[k + 1].squared);
        for (int y = above + 1; y < below; ++y) {
            const std::int64_t bound = std::min(rootAbove + (y - above), rootBelow + (below - y));
            if (bound * bound >= lower)
                take(rowMost(envelopes.row(y), y));
        }
    }
    return best;
}

// The farthest spot of `inner` measured on every row, each row's free spots (none nearer than
// `freeFrom`, squared) given colour `premultiplied` in `tint` (of `inner`'s size).
MostRoom farthestTinted(const QRect& inner, const std::vector<QPoint>& centres,
                        std::int64_t freeFrom, QRgb premultiplied, QImage& tint) {
    RowEnvelopes envelopes(inner, centres);
    MostRoom best;
    best.squared = -1;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        const std::vector<EnvelopePiece>& pieces = envelopes.row(y);
        const MostRoom most = rowMost(pieces, y);
        if (most.squared > best.squared)
            best = most;
        auto* row = reinterpret_cast<QRgb*>(tint.scanLine(y - inner.top()));
        for (const EnvelopePiece& piece : pieces)
            for (int x = piece.first; x <= piece.last; ++x) {
                const std::int64_t dx = std::int64_t(x) - piece.column;
                if (dx * dx + piece.height >= freeFrom)
                    row[x - inner.left()] = premultiplied;
            }
    }
    return best;
}

} // namespace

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
    const MostRoom best =
        freeTint ? farthestTinted(inner, centres, std::int64_t(std::ceil(radius * radius)),
                                  qPremultiply(tint), *freeTint)
                 : farthestSampled(inner, centres);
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
