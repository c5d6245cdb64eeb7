// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CandidateRows.h"

#include "scan/ProbePass.h"

#include <algorithm>

namespace {

// How many scan rows ahead the probes' next grab row is fetched, and the pixels of a cache line.
constexpr int PrefetchRows = 2;
constexpr int CacheLinePixels = 16;

} // namespace

void CandidateRows::find(int from, int to, const Probes& probes, const GrabView& grab) {
    for (auto& rows : m_rows)
        rows.clear();
    m_blockStart = from;
    const std::optional<RowRange> rows = m_bounds.rows(grab);
    if (from > to || !rows)
        return;
    int x0 = from, x1 = to;
    while (x0 <= x1 && !m_bounds.columnInside(grab, x0))
        ++x0;
    while (x1 >= x0 && !m_bounds.columnInside(grab, x1))
        --x1;
    // Each probe's run starts at its pixel for the block's first column in row 0.
    std::vector<ProbeRun>& runs = m_probeRuns;
    runs.clear();
    for (const Probe& probe : probes)
        if (probe.colour != NoProbe)
            runs.push_back(probeRun(grab.bits + probe.y * grab.stride + x0 + probe.x, probe.colour,
                                    probe.near ? AnchorReach : 0));
    if (x0 > x1 || runs.empty())
        return;
    const int width = x1 - x0 + 1;
    const size_t firstColumn = size_t(x0 - from);
    // Of the grab rows a scan row's probes read, all but the lowest were read for the rows
    // before; the lowest is fetched ahead, a whole row at once, so that it streams in from
    // memory while cached rows are compared (the probes read one position of each row in turn,
    // which alone would fetch it a line at a time).
    const ProbeRun& lowest =
        *std::max_element(runs.begin(), runs.end(),
                          [](const ProbeRun& a, const ProbeRun& b) { return a.pixels < b.pixels; });
    for (int y = rows->first; y <= rows->last; ++y) {
        if (y + PrefetchRows <= rows->last) {
            const std::uint32_t* ahead = lowest.pixels + (y + PrefetchRows) * grab.stride;
            for (int i = 0; i < width; i += CacheLinePixels)
                __builtin_prefetch(ahead + i);
        }
        const int found =
            findProbedPixels(runs.data(), int(runs.size()), y * grab.stride, width, m_found.data());
        for (int k = 0; k < found; ++k)
            m_rows[firstColumn + size_t(m_found[size_t(k)])].push_back(y);
    }
}

std::vector<int> CandidateRows::below(int x, int y, const Probes& probes,
                                      const GrabView& grab) const {
    std::vector<int> rows;
    const std::optional<RowRange> range = m_bounds.rows(grab);
    if (!range || !m_bounds.columnInside(grab, x) || y + 1 > range->last)
        return rows;
    for (int row = std::max(range->first, y + 1); row <= range->last; ++row)
        if (someProbeMatches(probes, grab, x, row))
            rows.push_back(row);
    return rows;
}
