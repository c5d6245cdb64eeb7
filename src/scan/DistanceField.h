// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <QPoint>
#include <QRect>
#include <vector>

// Exact Euclidean distances on the pixel grid to the nearest of a set of points (the circles'
// centres), row by row. Written by hand: no library at hand takes points for seeds (OpenCV's
// distanceTransform, the benchmark's peer, wants a whole seed bitmap and a pass over it per
// axis). With points, each row is the lower envelope of one parabola per column that holds a
// point (Felzenszwalb and Huttenlocher's one-dimensional transform over those columns only),
// each parabola standing on the squared height to that column's nearest point: a row costs
// its width plus the points, and no field is kept.

// The squared distance from a pixel to the nearest point; NoPoint where there is none.
constexpr std::int64_t NoPoint = INT64_MAX;

// One piece of a row's lower envelope: the pixels `first` to `last` of the row (area x, both
// within the area) are nearest to column `column`, whose nearest point on that column lies
// `height` (squared) above or below the row: pixel x is (x - column)^2 + height away.
struct EnvelopePiece {
    int first = 0;
    int last = 0;
    int column = 0;
    std::int64_t height = 0;
};

// The lower envelope of `points` row by row over the columns of `area`, asked for rows in
// ascending order (any may be left out, so a search can skip the rows it need not see); the
// points' columns are sorted once. Within a piece the distance is a parabola in x, so its
// largest lies at an end: the spot with the most room takes the ends of the pieces alone.
class RowEnvelopes {
public:
    RowEnvelopes(const QRect& area, const std::vector<QPoint>& points);
    ~RowEnvelopes();
    RowEnvelopes(const RowEnvelopes&) = delete;
    RowEnvelopes& operator=(const RowEnvelopes&) = delete;

    // Row y's pieces left to right, which cover the area's columns without gaps (none where
    // there is no point), valid until the next call; y lies below every row asked since the
    // start or the last restart().
    const std::vector<EnvelopePiece>& row(int y);
    // Back to the top: the next row asked may be any.
    void restart();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Calls `row(y, pieces, count)` for each row y of `area` from the top with the row's envelope
// pieces (RowEnvelopes::row), valid during the call only.
void forEachEnvelopeRow(
    const QRect& area, const std::vector<QPoint>& points,
    const std::function<void(int y, const EnvelopePiece* pieces, size_t count)>& row);

// Calls `row(y, squared)` for each row y of `area` from the top: squared[i] is the exact
// squared distance from pixel (area.left() + i, y) to the nearest of `points` (which may lie
// anywhere, also outside `area`), valid during the call only. Nothing for an empty area.
void forEachDistanceRow(const QRect& area, const std::vector<QPoint>& points,
                        const std::function<void(int y, const std::int64_t* squared)>& row);

// The squared distance from `at` to the nearest of `points`; NoPoint when there are none.
std::int64_t squaredDistanceToNearest(const QPoint& at, const std::vector<QPoint>& points);
