#pragma once

#include <cstdint>
#include <optional>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

// Where a new cache may go: the distance from a spot to the nearest circle's centre, and the
// spot with the most room, on the capture view's pixel grid. A spot is free when no centre
// lies within the safety radius of it, and it is known to be free only when its whole circle
// lies within the scanned area (the view, or the grid rectangle): a cache may lie just beyond
// the area's edge. Pure functions; distances are exact on the pixel grid (DistanceField.h).

// What is known of a spot.
struct SpotReading {
    enum class State {
        Free,     // its whole circle within the area and no centre within the radius
        TooClose, // a centre within the radius (wherever the spot lies)
        NearEdge, // no centre within the radius, but its circle reaches past the area's edge
        Outside,  // no centre within the radius, and outside the scanned area
    };
    State state = State::Outside;
    // To the nearest centre, in metres; nothing when there is no centre.
    std::optional<double> meters;
};

// The spots of `area` whose whole circle of `radius` pixels lies within it: those at least
// `radius` from each of its edges (pixels as points, the area's edges its outer pixels).
QRect innerArea(const QRect& area, double radius);

// Spot `at` against the circles' `centres` in the scanned `area`, at `metersPerPixel` with a
// safety radius of `radiusMeters`.
SpotReading readSpot(const QPoint& at, const std::vector<QPoint>& centres, const QRect& area,
                     double metersPerPixel, double radiusMeters);

// The readout beside the pointer: "vrij: 212 m tot de dichtstbijzijnde cache", "te dichtbij:
// 140 m", "onbekend: te dicht bij de rand", "onbekend: buiten het gescande gebied"; a free
// spot with no centre at all "vrij: geen cache in het gescande gebied". Metres to the nearest
// whole metre.
QString spotText(const SpotReading& reading);

// The free spot farthest from every centre among the spots of `inner`, the first in row
// order among equals, with its squared distance in pixels; nothing when `inner` is empty,
// there is no centre, or no spot of it lies `radius` pixels or more from every centre.
struct MostRoom {
    QPoint spot;
    std::int64_t squared = 0;
};
// With `freeTint`, in the same pass, the free ground: `freeTint` becomes a picture of `inner`'s
// size (premultiplied ARGB) with every free spot (no centre nearer than `radius`) of colour
// `tint` and the rest transparent; a null image when `inner` is empty.
std::optional<MostRoom> mostRoom(const QRect& inner, const std::vector<QPoint>& centres,
                                 double radius, QImage* freeTint = nullptr,
                                 QRgb tint = qRgba(0, 0, 0, 0));

// The text of the most-room mark: "meeste ruimte: 245 m"; with no mark "meeste ruimte: geen
// vrije plek", or with no centre at all "meeste ruimte: geen cache gevonden".
QString mostRoomText(const std::optional<MostRoom>& room, bool anyCentre, double metersPerPixel);
