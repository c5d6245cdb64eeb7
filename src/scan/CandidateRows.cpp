// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CandidateRows.h"

#include "scan/ProbePass.h"

#include <algorithm>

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
    std::vector<ProbeRow>& probeRows = m_probeRows;
    probeRows.clear();
    for (const Probe& probe : probes)
        if (probe.colour != NoProbe)
            probeRows.push_back(
                {grab.bits + probe.y * grab.stride + x0 + probe.x, probe.colour, probe.near});
    const int probeCount = int(probeRows.size());
    if (x0 > x1 || probeCount == 0)
        return;
    const int width = x1 - x0 + 1;
    const size_t firstColumn = size_t(x0 - from);
    for (int y = rows->first; y <= rows->last; ++y) {
        for (int s = 0; s < probeCount; ++s) {
            const ProbeRow& probe = probeRows[size_t(s)];
            const std::uint32_t* row = probe.origin + y * grab.stride;
            const int found =
                probe.near ? findPixelsNear(row, width, probe.colour, AnchorReach, m_found.data())
                           : findPixelsEqual(row, width, probe.colour, m_found.data());
            for (int k = 0; k < found; ++k) {
                std::vector<int>& column = m_rows[firstColumn + size_t(m_found[size_t(k)])];
                if (column.empty() || column.back() != y) // two slots at one position
                    column.push_back(y);
            }
        }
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
