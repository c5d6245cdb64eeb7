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

void forEachEnvelopeRow(
    const QRect& area, const std::vector<QPoint>& points,
    const std::function<void(int y, const EnvelopePiece* pieces, size_t count)>& row) {
    if (area.isEmpty())
        return;
    const int left = area.left(), right = area.right();
    const std::vector<PointColumn> columns = columnsOf(points);
    const size_t count = columns.size();
    // Per column: the squared height to its nearest point on the current row, and the index of
    // the nearest point above or on the row (it only moves down as the rows do).
    std::vector<std::int64_t> height(count);
    std::vector<size_t> nearest(count, 0);
    // The lower envelope: the columns whose parabolas it is made of, and where each takes over.
    std::vector<size_t> hull(count);
    std::vector<double> from(count + 1);
    std::vector<EnvelopePiece> pieces;
    pieces.reserve(count);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (size_t c = 0; c < count; ++c) {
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
        pieces.clear();
        if (count > 0) {
            size_t top = 0; // the envelope's last parabola
            hull[0] = 0;
            from[0] = -std::numeric_limits<double>::infinity();
            from[1] = std::numeric_limits<double>::infinity();
            // Where the parabolas of columns a and b cross.
            const auto crossing = [&](size_t a, size_t b) {
                const double xa = columns[a].x, xb = columns[b].x;
                return (double(height[b]) + xb * xb - double(height[a]) - xa * xa) /
                       (2 * (xb - xa));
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
            // Parabola k takes the pixels x with from[k] < x <= from[k + 1] (the crossings
            // rise strictly), those of the area.
            for (size_t k = 0; k <= top; ++k) {
                const int first =
                    from[k] < left ? left : int(std::min<double>(std::floor(from[k]), right)) + 1;
                const int last = from[k + 1] >= right
                                     ? right
                                     : int(std::max<double>(std::floor(from[k + 1]), left - 1));
                if (first <= last)
                    pieces.push_back({first, last, columns[hull[k]].x, height[hull[k]]});
            }
        }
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
