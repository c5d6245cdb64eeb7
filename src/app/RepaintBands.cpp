// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RepaintBands.h"

#include <algorithm>

namespace {

// A run of columns, first to last.
struct Run {
    int left, right;
    bool operator==(const Run& other) const { return left == other.left && right == other.right; }
};

// The runs the rectangles `active` make along one row, those less than `joinGap` apart
// joined.
void runsOf(const std::vector<const QRect*>& active, int joinGap, std::vector<Run>& runs) {
    runs.clear();
    std::vector<Run> spans;
    spans.reserve(active.size());
    for (const QRect* rect : active)
        spans.push_back({rect->left(), rect->right()});
    std::sort(spans.begin(), spans.end(),
              [](const Run& a, const Run& b) { return a.left < b.left; });
    for (const Run& span : spans) {
        if (!runs.empty() && span.left - runs.back().right - 1 < std::max(joinGap, 1))
            runs.back().right = std::max(runs.back().right, span.right);
        else
            runs.push_back(span);
    }
}

} // namespace

std::vector<QRect> repaintBands(const std::vector<QRect>& rects, int joinGap) {
    std::vector<const QRect*> byTop;
    byTop.reserve(rects.size());
    std::vector<int> edges; // the rows where a rectangle starts or has ended
    for (const QRect& rect : rects)
        if (!rect.isEmpty()) {
            byTop.push_back(&rect);
            edges.push_back(rect.top());
            edges.push_back(rect.bottom() + 1);
        }
    std::sort(byTop.begin(), byTop.end(),
              [](const QRect* a, const QRect* b) { return a->top() < b->top(); });
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<QRect> bands;
    std::vector<const QRect*> active;
    std::vector<Run> runs, lastRuns;
    size_t bandStart = 0; // the first rectangle of the last band in `bands`
    size_t next = 0;      // the next rectangle of byTop to become active
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i], end = edges[i + 1];
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [top](const QRect* rect) { return rect->bottom() < top; }),
                     active.end());
        while (next < byTop.size() && byTop[next]->top() == top)
            active.push_back(byTop[next++]);
        if (active.empty()) {
            lastRuns.clear();
            continue;
        }
        runsOf(active, joinGap, runs);
        // The band above reaches down to here with the same runs: it grows.
        if (!bands.empty() && bands.back().bottom() + 1 == top && runs == lastRuns) {
            for (size_t b = bandStart; b < bands.size(); ++b)
                bands[b].setBottom(end - 1);
            continue;
        }
        bandStart = bands.size();
        for (const Run& run : runs)
            bands.emplace_back(QPoint(run.left, top), QPoint(run.right, end - 1));
        std::swap(runs, lastRuns);
    }
    return bands;
}

QRegion bandedRegion(const std::vector<QRect>& bands) {
    QRegion region;
    region.setRects(bands.data(), int(bands.size()));
    return region;
}
