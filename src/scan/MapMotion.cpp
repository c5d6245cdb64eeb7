// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/MapMotion.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int Neighbours = 6;      // the nearby icons each icon is paired through
constexpr int MostFirstIcons = 48; // icons of one picture lines start from at most
constexpr int MostTried = 2000;    // motions ranked at most
constexpr int MostSampled = 64;    // icons of the first picture a motion is ranked by
constexpr int Refitted = 12;       // the best of them fitted to the icons they agree on
constexpr int MostRefits = 8;      // rounds of fitting, each on what the last agreed on
constexpr double RivalShare = 0.8; // a rival with this share of the agreement is too near
constexpr double Cell = 8;         // of the grid the second picture's icons are kept in
constexpr double Pi = 3.14159265358979323846;

double dot(const QPointF& a, const QPointF& b) {
    return a.x() * b.x() + a.y() * b.y();
}

double cross(const QPointF& a, const QPointF& b) {
    return a.x() * b.y() - a.y() * b.x();
}

double length(const QPointF& a) {
    return std::sqrt(dot(a, a));
}

// The icons of the second picture in a grid of cells over where they lie: the one nearest a
// spot, within MotionTolerance, found by looking at the nine cells around it.
class IconGrid {
public:
    explicit IconGrid(const std::vector<QPointF>& icons) : m_icons(icons) {
        if (icons.empty())
            return;
        double left = icons[0].x();
        double top = icons[0].y();
        double right = left;
        double bottom = top;
        for (const QPointF& icon : icons) {
            left = std::min(left, icon.x());
            top = std::min(top, icon.y());
            right = std::max(right, icon.x());
            bottom = std::max(bottom, icon.y());
        }
        m_origin = QPointF(left, top);
        m_columns = int((right - left) / Cell) + 1;
        m_rows = int((bottom - top) / Cell) + 1;
        m_first.assign(size_t(m_columns) * size_t(m_rows), -1);
        m_next.assign(icons.size(), -1);
        for (int i = 0; i < int(icons.size()); ++i) {
            const QPointF at = (icons[size_t(i)] - m_origin) / Cell;
            int& first = m_first[cellIndex(int(at.x()), int(at.y()))];
            m_next[size_t(i)] = first;
            first = i;
        }
    }

    // The nearest icon within MotionTolerance of `at`, -1 for none.
    int nearest(const QPointF& at) const {
        const QPointF cell = (at - m_origin) / Cell;
        // Beyond a cell's width outside the grid lies nothing within reach.
        if (!(cell.x() > -1 && cell.y() > -1 && cell.x() < m_columns + 1 && cell.y() < m_rows + 1))
            return -1;
        const int cx = int(std::floor(cell.x()));
        const int cy = int(std::floor(cell.y()));
        int best = -1;
        double bestSquared = MotionTolerance * MotionTolerance;
        for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, m_rows - 1); ++y)
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, m_columns - 1); ++x)
                for (int i = m_first[cellIndex(x, y)]; i >= 0; i = m_next[size_t(i)]) {
                    const QPointF off = m_icons[size_t(i)] - at;
                    const double squared = dot(off, off);
                    if (squared <= bestSquared) {
                        bestSquared = squared;
                        best = i;
                    }
                }
        return best;
    }

private:
    size_t cellIndex(int x, int y) const { return size_t(y) * size_t(m_columns) + size_t(x); }

    const std::vector<QPointF>& m_icons;
    QPointF m_origin;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<int> m_first; // each cell's first icon, -1 for none
    std::vector<int> m_next;  // the next icon of the same cell
};

struct Pairing {
    MapMotion motion;
    std::vector<std::pair<int, int>> pairs; // (first picture's icon, second picture's icon)
    double residual = 0;                    // the pairs' summed squared distance
};

// The icons of the second picture that `motion` brings the first picture's icons onto, each
// taken once. For a first ranking of many motions, only a sample spread over the picture with
// fewer icons is counted (carried back where it is the second): after a zoom in all of the
// second picture lies in the first, whose icons are mostly outside it.
class Counter {
public:
    Counter(const std::vector<QPointF>& before, const std::vector<QPointF>& after)
        : m_before(before), m_after(after), m_grid(after), m_backGrid(before),
          m_taken(std::max(before.size(), after.size()), 0), m_back(after.size() < before.size()) {
        const std::vector<QPointF>& fewer = m_back ? after : before;
        const size_t step = std::max<size_t>(1, (fewer.size() + MostSampled - 1) / MostSampled);
        for (size_t i = 0; i < fewer.size(); i += step)
            m_sample.push_back(int(i));
    }

    Pairing count(const MapMotion& motion) {
        Pairing pairing;
        pairing.motion = motion;
        ++m_round;
        for (int i = 0; i < int(m_before.size()); ++i) {
            const int j = take(m_grid, motion.carried(m_before[size_t(i)]));
            if (j >= 0)
                pairing.pairs.emplace_back(i, j);
        }
        pairing.motion.agreeing = int(pairing.pairs.size());
        return pairing;
    }

    int countSample(const MapMotion& motion) {
        ++m_round;
        int agreeing = 0;
        for (const int i : m_sample) {
            const QPointF to = m_back ? (m_after[size_t(i)] - motion.shift) / motion.scale
                                      : motion.carried(m_before[size_t(i)]);
            agreeing += take(m_back ? m_backGrid : m_grid, to) >= 0 ? 1 : 0;
        }
        return agreeing;
    }

private:
    // The icon of `grid` nearest `at`, unless it was taken already this round.
    int take(const IconGrid& grid, const QPointF& at) {
        const int j = grid.nearest(at);
        if (j < 0 || m_taken[size_t(j)] == m_round)
            return -1;
        m_taken[size_t(j)] = m_round;
        return j;
    }

    const std::vector<QPointF>& m_before;
    const std::vector<QPointF>& m_after;
    IconGrid m_grid;     // of the second picture's icons
    IconGrid m_backGrid; // of the first's
    std::vector<int> m_taken;
    const bool m_back; // the sample is of the second picture
    std::vector<int> m_sample;
    int m_round = 0;
};

// The least squares motion of `pairs`; nothing where their first icons all lie on one spot or
// the scale leaves the range.
std::optional<MapMotion> fitted(const std::vector<std::pair<int, int>>& pairs,
                                const std::vector<QPointF>& before,
                                const std::vector<QPointF>& after) {
    if (pairs.size() < 2)
        return std::nullopt;
    QPointF meanBefore;
    QPointF meanAfter;
    for (const auto& [i, j] : pairs) {
        meanBefore += before[size_t(i)];
        meanAfter += after[size_t(j)];
    }
    meanBefore /= double(pairs.size());
    meanAfter /= double(pairs.size());
    double spread = 0;
    double along = 0;
    for (const auto& [i, j] : pairs) {
        const QPointF a = before[size_t(i)] - meanBefore;
        spread += dot(a, a);
        along += dot(a, after[size_t(j)] - meanAfter);
    }
    if (spread <= 0)
        return std::nullopt;
    MapMotion motion;
    motion.scale = along / spread;
    if (!(motion.scale >= 1 / MaxMotionScale && motion.scale <= MaxMotionScale))
        return std::nullopt;
    motion.shift = meanAfter - meanBefore * motion.scale;
    return motion;
}

double residualOf(const Pairing& pairing, const std::vector<QPointF>& before,
                  const std::vector<QPointF>& after) {
    double sum = 0;
    for (const auto& [i, j] : pairing.pairs) {
        const QPointF off = pairing.motion.carried(before[size_t(i)]) - after[size_t(j)];
        sum += dot(off, off);
    }
    return sum;
}

// `pairing` fitted to what it agrees on, again and again while more agree.
Pairing refit(Pairing pairing, Counter& counter, const std::vector<QPointF>& before,
              const std::vector<QPointF>& after) {
    pairing.residual = residualOf(pairing, before, after);
    for (int round = 0; round < MostRefits; ++round) {
        const std::optional<MapMotion> motion = fitted(pairing.pairs, before, after);
        if (!motion)
            break;
        Pairing next = counter.count(*motion);
        next.residual = residualOf(next, before, after);
        const bool better =
            next.pairs.size() > pairing.pairs.size() ||
            (next.pairs.size() == pairing.pairs.size() && next.residual < pairing.residual - 1e-9);
        if (!better)
            break;
        pairing = std::move(next);
    }
    return pairing;
}

// The nearest icons of their own picture of `icons[i]` for each i of `of`, nearest first.
std::vector<std::vector<int>> nearestOf(const std::vector<QPointF>& icons,
                                        const std::vector<int>& of) {
    std::vector<std::vector<int>> nearest;
    std::vector<std::pair<double, int>> by;
    for (const int i : of) {
        by.clear();
        for (size_t j = 0; j < icons.size(); ++j)
            if (int(j) != i) {
                const QPointF off = icons[j] - icons[size_t(i)];
                by.emplace_back(dot(off, off), int(j));
            }
        const size_t kept = std::min<size_t>(Neighbours, by.size());
        std::partial_sort(by.begin(), by.begin() + std::ptrdiff_t(kept), by.end());
        nearest.emplace_back();
        for (size_t k = 0; k < kept; ++k)
            nearest.back().push_back(by[k].second);
    }
    return nearest;
}

// Every index of `icons`, or every so many of them where they are many.
std::vector<int> spread(const std::vector<QPointF>& icons, size_t most) {
    const size_t step = most == 0 ? 1 : std::max<size_t>(1, (icons.size() + most - 1) / most);
    std::vector<int> some;
    for (size_t i = 0; i < icons.size(); i += step)
        some.push_back(int(i));
    return some;
}

// A line from an icon to a nearby one of its picture: its middle, its way and the way's angle.
struct Line {
    QPointF middle;
    QPointF way;
    double angle;
};

// The lines from each of `starts` of `icons` to its nearest (`near`, nearestOf of every icon),
// by their angle.
std::vector<Line> linesOf(const std::vector<QPointF>& icons, const std::vector<int>& starts,
                          const std::vector<std::vector<int>>& near) {
    std::vector<Line> lines;
    for (const int i : starts)
        for (const int i2 : near[size_t(i)]) {
            const QPointF a = icons[size_t(i)];
            const QPointF d = icons[size_t(i2)] - a;
            lines.push_back({a + d / 2, d, std::atan2(d.y(), d.x())});
        }
    std::sort(lines.begin(), lines.end(),
              [](const Line& one, const Line& other) { return one.angle < other.angle; });
    return lines;
}

// The motions that carry one of the lines `from` onto one of the lines `to` (by their angle)
// of the same way, within what found centres allow: the second line off the first's way by
// no more than both ends may be off, tolerance * (1 + scale). That is within an angle whose
// sine is at most tolerance / |second| + tolerance / |first|, so only the lines of `to` within
// it are tried.
void lineMotions(const std::vector<Line>& from, const std::vector<Line>& to,
                 std::vector<MapMotion>& found) {
    if (to.empty())
        return;
    double shortest = length(to.front().way);
    for (const Line& other : to)
        shortest = std::min(shortest, length(other.way));
    const auto tryLine = [&](const Line& line, const Line& other) {
        const QPointF d = line.way;
        const double scale = dot(d, other.way) / dot(d, d);
        if (!(scale >= 1 / MaxMotionScale && scale <= MaxMotionScale))
            return;
        const double off = cross(d, other.way);
        const double reach = MotionTolerance * (1 + scale);
        if (off * off > reach * reach * dot(d, d))
            return;
        MapMotion motion;
        motion.scale = scale;
        motion.shift = other.middle - line.middle * scale;
        found.push_back(motion);
    };
    const auto byAngle = [](const Line& other, double angle) { return other.angle < angle; };
    // The lines of `to` from `low` to `high`.
    const auto tryWithin = [&](const Line& line, double low, double high) {
        for (auto other = std::lower_bound(to.begin(), to.end(), low, byAngle);
             other != to.end() && other->angle <= high; ++other)
            tryLine(line, *other);
    };
    for (const Line& line : from) {
        const double sine = MotionTolerance / std::max(shortest, 1e-9) +
                            MotionTolerance / std::max(length(line.way), 1e-9);
        const double within = sine >= 1 ? Pi : std::asin(sine);
        if (within >= Pi / 2) {
            tryWithin(line, -Pi, Pi);
            continue;
        }
        tryWithin(line, line.angle - within, line.angle + within);
        // Across the angle's turn from pi to -pi.
        if (line.angle - within < -Pi)
            tryWithin(line, line.angle - within + 2 * Pi, Pi);
        if (line.angle + within > Pi)
            tryWithin(line, -Pi, line.angle + within - 2 * Pi);
    }
}

// The motions lines between nearby icons give: lines of the first picture's icons onto lines
// of the second's, and the other way round (after a zoom in all of the second picture lies in
// the first, after a zoom out all of the first in the second: lines of the one that lies in
// the other are paired right most often).
std::vector<MapMotion> candidates(const std::vector<QPointF>& before,
                                  const std::vector<QPointF>& after) {
    const std::vector<std::vector<int>> nearBefore =
        nearestOf(before, spread(before, before.size()));
    const std::vector<std::vector<int>> nearAfter = nearestOf(after, spread(after, after.size()));
    const std::vector<Line> allBefore = linesOf(before, spread(before, before.size()), nearBefore);
    const std::vector<Line> allAfter = linesOf(after, spread(after, after.size()), nearAfter);
    std::vector<MapMotion> found;
    lineMotions(linesOf(before, spread(before, MostFirstIcons), nearBefore), allAfter, found);
    const size_t forward = found.size();
    lineMotions(linesOf(after, spread(after, MostFirstIcons), nearAfter), allBefore, found);
    for (size_t k = forward; k < found.size(); ++k) {
        MapMotion& back = found[k];
        back.shift = -back.shift / back.scale;
        back.scale = 1 / back.scale;
    }
    if (found.size() <= size_t(MostTried))
        return found;
    // Every so many of them, spread over all the lines.
    std::vector<MapMotion> kept;
    kept.reserve(size_t(MostTried));
    const double stride = double(found.size()) / MostTried;
    for (int k = 0; k < MostTried; ++k)
        kept.push_back(found[size_t(k * stride)]);
    return kept;
}

// How many of `icons` `toOther` brings within `area`, kept MotionTolerance from its edges.
template <typename Map>
int broughtInto(const std::vector<QPointF>& icons, const QRect& area, Map toOther) {
    const QRectF inner =
        QRectF(area).adjusted(MotionTolerance, MotionTolerance, -MotionTolerance, -MotionTolerance);
    return int(std::count_if(icons.begin(), icons.end(),
                             [&](const QPointF& icon) { return inner.contains(toOther(icon)); }));
}

// The farthest two motions put a corner of `area` apart.
double apart(const MapMotion& one, const MapMotion& other, const QRect& area) {
    double most = 0;
    for (const QPointF corner : {QPointF(area.topLeft()), QPointF(area.topRight()),
                                 QPointF(area.bottomLeft()), QPointF(area.bottomRight())})
        most = std::max(most, length(one.carried(corner) - other.carried(corner)));
    return most;
}

} // namespace

std::optional<MapMotion> estimateMapMotion(const QList<QPoint>& before, const QRect& beforeArea,
                                           const QList<QPoint>& after, const QRect& afterArea) {
    if (before.size() < MinAgreeingIcons || after.size() < MinAgreeingIcons)
        return std::nullopt;
    const std::vector<QPointF> first(before.begin(), before.end());
    const std::vector<QPointF> second(after.begin(), after.end());
    Counter counter(first, second);

    // The best ranked, each a motion of its own (many lines give the same one), counted in
    // full.
    const QRect both = beforeArea.united(afterArea);
    std::vector<std::pair<int, MapMotion>> ranked;
    for (const MapMotion& motion : candidates(first, second))
        ranked.emplace_back(counter.countSample(motion), motion);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Pairing> distinct;
    for (const auto& entry : ranked) {
        const MapMotion& motion = entry.second;
        if (distinct.size() == size_t(Refitted))
            break;
        if (std::none_of(distinct.begin(), distinct.end(), [&](const Pairing& other) {
                return apart(other.motion, motion, both) <= 2 * MotionTolerance;
            }))
            distinct.push_back(counter.count(motion));
    }
    std::vector<Pairing> refitted;
    refitted.reserve(distinct.size());
    for (Pairing& pairing : distinct)
        refitted.push_back(refit(std::move(pairing), counter, first, second));
    std::sort(refitted.begin(), refitted.end(), [](const Pairing& a, const Pairing& b) {
        return a.pairs.size() != b.pairs.size() ? a.pairs.size() > b.pairs.size()
                                                : a.residual < b.residual;
    });
    if (refitted.empty())
        return std::nullopt;
    const Pairing& chosen = refitted.front();
    const MapMotion& motion = chosen.motion;
    if (motion.agreeing < MinAgreeingIcons)
        return std::nullopt;

    // Most of what both pictures show must agree.
    const int broughtForward =
        broughtInto(first, afterArea, [&](const QPointF& icon) { return motion.carried(icon); });
    const int broughtBack = broughtInto(second, beforeArea, [&](const QPointF& icon) {
        return (icon - motion.shift) / motion.scale;
    });
    if (2 * motion.agreeing < std::min(broughtForward, broughtBack))
        return std::nullopt;
    // No quite different motion nearly as well agreed on.
    for (size_t k = 1; k < refitted.size(); ++k)
        if (refitted[k].motion.agreeing >= RivalShare * motion.agreeing &&
            apart(refitted[k].motion, motion, both) > 2 * MotionTolerance)
            return std::nullopt;
    return motion;
}
