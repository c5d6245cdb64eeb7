// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/GrabView.h"
#include "scan/ProbeChoice.h"
#include "scan/ProbePass.h"
#include "scan/ScanEngine.h"

#include <algorithm>
#include <optional>
#include <vector>

// The candidate rows: per column of a block, the rows where some slot's probe matches, the
// only positions compared in full. The probe pixels of a block of columns are read row by row
// (contiguous memory, one vectorised pass for all the templates' probes, ProbePass.h), then the
// columns are handled in order. A position whose core square leaves the grab cannot match and is
// not read.

// Scan rows, inclusive.
struct RowRange {
    int first;
    int last;
    bool contains(int y) const { return y >= first && y <= last; }
};

// Which positions of the scan's region have their core square inside the grab.
struct CoreBounds {
    ScanRegion region;
    int coreFirst; // the core square in the template, on both axes, inclusive
    int coreLast;

    // The region's rows whose core square lies inside the grab vertically; nothing when there
    // are none.
    std::optional<RowRange> rows(const GrabView& grab) const {
        const RowRange range{std::max(region.y0, -coreFirst),
                             std::min(region.y1, grab.height - 1 - coreLast)};
        if (range.first > range.last)
            return std::nullopt;
        return range;
    }
    bool columnInside(const GrabView& grab, int x) const {
        return x + coreFirst >= 0 && x + coreLast < grab.width;
    }
    bool inside(const GrabView& grab, int x, int y) const {
        const std::optional<RowRange> range = rows(grab);
        return range && range->contains(y) && columnInside(grab, x);
    }
};

class CandidateRows {
public:
    // Blocks are at most this many columns wide.
    static constexpr int BlockColumns = 1024;

    explicit CandidateRows(const CoreBounds& bounds) : m_bounds(bounds) {}

    // Finds the candidate rows of columns from..to (at most BlockColumns of them) as the grab
    // and the probes are now; the rows found before are dropped.
    void find(int from, int to, const Probes& probes, const GrabView& grab);
    // Column x's rows as last found; x must lie in the block found.
    const std::vector<int>& of(int x) const { return m_rows[size_t(x - m_blockStart)]; }
    // The candidate rows of column x below row y, read from the grab as it is now.
    std::vector<int> below(int x, int y, const Probes& probes, const GrabView& grab) const;

private:
    const CoreBounds m_bounds;
    std::vector<ProbeRun> m_probeRuns; // kept, so a block costs no allocation
    std::vector<std::vector<int>> m_rows = std::vector<std::vector<int>>(BlockColumns);
    std::vector<int> m_found = std::vector<int>(BlockColumns); // the probe pass's output
    int m_blockStart = 0;
};
