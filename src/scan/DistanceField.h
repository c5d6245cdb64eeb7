// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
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

// Calls `row(y, squared)` for each row y of `area` from the top: squared[i] is the exact
// squared distance from pixel (area.left() + i, y) to the nearest of `points` (which may lie
// anywhere, also outside `area`), valid during the call only. Nothing for an empty area.
void forEachDistanceRow(const QRect& area, const std::vector<QPoint>& points,
                        const std::function<void(int y, const std::int64_t* squared)>& row);

// The squared distance from `at` to the nearest of `points`; NoPoint when there are none.
std::int64_t squaredDistanceToNearest(const QPoint& at, const std::vector<QPoint>& points);
