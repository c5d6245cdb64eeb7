// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One column that holds points: its x, its points' rows in ascending order.
struct PointColumn {
    int x = 0;
    std::vector<int> rows;
};

std::vector<PointColumn> columnsOf(const std::vector<QPoint>& points) {
    std::vector<QPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [](const QPoint& a, const QPoint& b) {
        return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
    });
    std::vector<PointColumn> columns;
    for (const QPoint& p : sorted) {
        if (columns.empty() || columns.back().x != p.x())
            columns.push_back({p.x(), {}});
        columns.back().rows.push_back(p.y());
    }
    return columns;
}

} // namespace

namespace {

// Per column, the squared height from row y to its nearest point; `nearest` keeps the index of
// the nearest point above or on the row from row to row (it only moves down as the rows do).
void nearestHeights(const std::vector<PointColumn>& columns, int y, std::vector<size_t>& nearest,
                    std::vector<std::int64_t>& height) {
    for (size_t c = 0; c < columns.size(); ++c) {
        const std::vector<int>& rows = columns[c].rows;
        size_t& n = nearest[c];
        while (n + 1 < rows.size() && rows[n + 1] <= y)
            ++n;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (size_t k = n; k < rows.size() && k <= n + 1; ++k) {
            const std::int64_t dy = std::int64_t(rows[k]) - y;
            best = std::min(best, dy * dy);
        }
        height[c] = best;
    }
}

// The lower envelope of one row's parabolas over the pixels left to right, as pieces; `hull`
// and `from` are room for the columns whose parabolas it is made of and where each takes over.
void envelopeOf(const std::vector<PointColumn>& columns, const std::vector<std::int64_t>& height,
                int left, int right, std::vector<size_t>& hull, std::vector<double>& from,
                std::vector<EnvelopePiece>& pieces) {
    pieces.clear();
    const size_t count = columns.size();
    if (count == 0)
        return;
    size_t top = 0; // the envelope's last parabola
    hull[0] = 0;
    from[0] = -std::numeric_limits<double>::infinity();
    from[1] = std::numeric_limits<double>::infinity();
    // Where the parabolas of columns a and b cross.
    const auto crossing = [&](size_t a, size_t b) {
        const double xa = columns[a].x, xb = columns[b].x;
        return (double(height[b]) + xb * xb - double(height[a]) - xa * xa) / (2 * (xb - xa));
    };
    for (size_t c = 1; c < count; ++c) {
        double at = crossing(hull[top], c);
        while (at <= from[top]) {
            --top;
            at = crossing(hull[top], c);
        }
        ++top;
        hull[top] = c;
        from[top] = at;
        from[top + 1] = std::numeric_limits<double>::infinity();
    }
    // Parabola k takes the pixels x with from[k] < x <= from[k + 1] (the crossings rise
    // strictly), those from left to right.
    for (size_t k = 0; k <= top; ++k) {
        const int first =
            from[k] < left ? left : int(std::min<double>(std::floor(from[k]), right)) + 1;
        const int last =
            from[k + 1] >= right ? right : int(std::max<double>(std::floor(from[k + 1]), left - 1));
        if (first <= last)
            pieces.push_back({first, last, columns[hull[k]].x, height[hull[k]]});
    }
}

} // namespace

struct RowEnvelopes::State {
    QRect area;
    std::vector<PointColumn> columns;
    std::vector<std::int64_t> height;
    std::vector<size_t> nearest;
    std::vector<size_t> hull;
    std::vector<double> from;
    std::vector<EnvelopePiece> pieces;
};

RowEnvelopes::RowEnvelopes(const QRect& area, const std::vector<QPoint>& points)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.area = area;
    s.columns = columnsOf(points);
    const size_t count = s.columns.size();
    s.height.resize(count);
    s.nearest.assign(count, 0);
    s.hull.resize(count);
    s.from.resize(count + 1);
    s.pieces.reserve(count);
}

RowEnvelopes::~RowEnvelopes() = default;

const std::vector<EnvelopePiece>& RowEnvelopes::row(int y) {
    State& s = *m_state;
    nearestHeights(s.columns, y, s.nearest, s.height);
    envelopeOf(s.columns, s.height, s.area.left(), s.area.right(), s.hull, s.from, s.pieces);
    return s.pieces;
}

void RowEnvelopes::restart() {
    std::fill(m_state->nearest.begin(), m_state->nearest.end(), 0);
}

void forEachEnvelopeRow(
    const QRect& area, const std::vector<QPoint>& points,
    const std::function<void(int y, const EnvelopePiece* pieces, size_t count)>& row) {
    if (area.isEmpty())
        return;
    RowEnvelopes envelopes(area, points);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::vector<EnvelopePiece>& pieces = envelopes.row(y);
        row(y, pieces.data(), pieces.size());
    }
}

void forEachDistanceRow(const QRect& area, const std::vector<QPoint>& points,
                        const std::function<void(int y, const std::int64_t* squared)>& row) {
    const int left = area.left();
    std::vector<std::int64_t> squared(size_t(std::max(area.width(), 0)), NoPoint);
    forEachEnvelopeRow(area, points, [&](int y, const EnvelopePiece* pieces, size_t count) {
        for (size_t k = 0; k < count; ++k) {
            const EnvelopePiece& piece = pieces[k];
            for (int x = piece.first; x <= piece.last; ++x) {
                const std::int64_t dx = std::int64_t(x) - piece.column;
                squared[size_t(x - left)] = dx * dx + piece.height;
            }
        }
        row(y, squared.data());
    });
}

std::int64_t squaredDistanceToNearest(const QPoint& at, const std::vector<QPoint>& points) {
    std::int64_t best = NoPoint;
    for (const QPoint& p : points) {
        const std::int64_t dx = std::int64_t(p.x()) - at.x(), dy = std::int64_t(p.y()) - at.y();
        best = std::min(best, dx * dx + dy * dy);
    }
    return best;
}
