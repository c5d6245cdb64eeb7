// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ScanEngine.h"

#include "scan/CandidateRows.h"
#include "scan/CoveredMarkers.h"
#include "scan/GrabView.h"
#include "scan/HeldMatches.h"
#include "scan/ProbeChoice.h"
#include "scan/TemplateCache.h"
#include "scan/WindowScore.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// The scan loop. It keeps the plain loop's every observable rule while it stays fast:
//  - pixels are read straight from the image memory (GrabView.h), the templates prepared once
//    (TemplateCache.h);
//  - a position is compared in full (WindowScore.h) only where its probe pixel matches
//    (ProbeChoice.h), found for a block of columns at a time (CandidateRows.h);
//  - tolerant matches go through the one-icon-one-circle rule (HeldMatches.h) before they are
//    reported;
//  - after every pump and every hit that changed the grab, a template or a flag, the probes
//    are chosen again and the probe rows still ahead read again.

namespace {

// The grab's pixels. The scan keeps a reference to the image, so the pixels stay valid even
// when the window replaces its grab while a hit's action runs.
struct KeptGrab {
    QImage image;
    GrabView view;
    qint64 key = 0;

    // True when `grab` holds other pixels than the ones held so far.
    bool fetch(const QImage& grab) {
        const bool changed = grab.cacheKey() != key || grab.constBits() != image.constBits();
        image = grab;
        view = GrabView::of(image);
        key = image.cacheKey();
        return changed;
    }
};

// What testing one position gave: whether a hit ends the column (zoom mode with stop at
// first), and whether a hit's action changed the grab, a template or a flag.
struct Outcome {
    bool endOfColumn = false;
    bool changed = false;
};

class Scanner {
public:
    Scanner(const ScanRegion& region, const ScanOptions& options, ScanHost& host)
        : m_options(options),
          m_host(host), m_bounds{region, options.margin, TemplateSide - options.margin},
          m_templates(options), m_rows(m_bounds), m_held(options.iconSpan) {}

    void run() {
        const ScanRegion& region = m_bounds.region;
        if (region.x1 < region.x0)
            return;
        refresh();
        for (int blockStart = region.x0; blockStart <= region.x1;
             blockStart += CandidateRows::BlockColumns) {
            const int blockEnd = std::min(region.x1, blockStart + CandidateRows::BlockColumns - 1);
            findRows(blockStart, blockEnd);
            for (int x = blockStart; x <= blockEnd; ++x) {
                if (reportHeld(x - m_options.iconSpan))
                    findRows(x, blockEnd);
                m_host.columnStarted(x);
                scanColumn(x, blockEnd);
                if (!m_host.columnDone()) {
                    reportHeld(std::numeric_limits<int>::max());
                    return;
                }
                if (refresh())
                    findRows(x + 1, blockEnd);
            }
        }
        reportHeld(std::numeric_limits<int>::max());
        reportCovered();
    }

private:
    // Reads grab, templates and flags as they are now; true when anything changed.
    bool refresh() {
        bool changed = m_grab.fetch(m_host.capture());
        changed |= m_templates.load(m_host);
        if (changed || !m_probesChosen) {
            m_probesChosen = true;
            m_probes = chooseProbes(m_templates, m_grab.view, m_options.margin);
        }
        return changed;
    }

    void findRows(int from, int to) { m_rows.find(from, to, m_probes, m_grab.view); }

    // Reports the held matches no match to come can beat: those of columns before
    // `lastFinal` + 1 (all of them once the scan ends), in scan order. True when a hit's
    // action changed the grab, a template or a flag.
    bool reportHeld(int lastFinal) {
        if (m_held.empty())
            return false;
        bool changed = false;
        for (const HeldMatch& held : m_held.takeFinal(lastFinal)) {
            m_host.hit(held.slot, held.x, held.y);
            noteCover(held.slot, held.x, held.y);
            changed |= refresh();
        }
        return changed;
    }

    // A tolerant hit hides the pixels of its icon from the markers it lies over.
    void noteCover(Slot slot, int x, int y) {
        for (int s = 0; s < m_templates.count(); ++s)
            if (m_templates[s].active && m_templates[s].slot == slot && m_templates[s].tolerant)
                m_covers.push_back({slot, x, y});
    }

    // Once the whole region was scanned: the markers the hits partly cover (CoveredMarkers.h),
    // in scan order among themselves.
    void reportCovered() {
        if (m_covers.empty() || m_options.zoomMode || m_options.stopAtFirst)
            return;
        std::vector<Cover> covers;
        std::vector<CoveredKind> kinds;
        for (int s = 0; s < m_templates.count(); ++s) {
            const SlotTemplate& slot = m_templates[s];
            if (!slot.active || !slot.tolerant)
                continue;
            for (const HitAt& hit : m_covers)
                if (hit.slot == slot.slot)
                    covers.push_back({&*slot.tolerant, hit.x, hit.y});
            const Probe& probe = m_probes[size_t(s)];
            if (!slot.whole)
                kinds.push_back(
                    {slot.slot, &*slot.tolerant, probe.near ? probe.x : -1, probe.y, probe.colour});
        }
        // The templates are read again after each hit below: the covers' are kept apart.
        const std::vector<HeldMatch> covered =
            findCoveredMarkers(covers, kinds, m_grab.view, m_bounds.region, m_options.iconSpan);
        for (const HeldMatch& match : covered)
            m_host.hit(match.slot, match.x, match.y);
    }

    // Tests the column's candidate rows in order. When a hit's action changed the grab, a
    // template or a flag, the rows below it and the columns ahead in the block are read anew.
    void scanColumn(int x, int blockEnd) {
        // The block's list is walked in place; only a change makes a list of its own.
        const std::vector<int>* rows = &m_rows.of(x);
        std::vector<int> below;
        size_t k = 0;
        while (k < rows->size()) {
            const int y = (*rows)[k++];
            const Outcome outcome = testPosition(x, y);
            if (outcome.changed)
                findRows(x + 1, blockEnd);
            if (outcome.endOfColumn)
                return;
            if (!outcome.changed)
                continue;
            below = m_rows.below(x, y, m_probes, m_grab.view);
            rows = &below;
            k = 0;
        }
    }

    // Tests every slot at (x, y) as the plain loop does.
    Outcome testPosition(int x, int y) {
        Outcome outcome;
        if (!m_bounds.inside(m_grab.view, x, y))
            return outcome;
        for (int s = 0; s < m_templates.count(); ++s) {
            const SlotTemplate& slot = m_templates[s];
            if (!slot.active || !m_probes[size_t(s)].matches(m_grab.view, x, y))
                continue;
            if (slot.tolerant) {
                if (holdTolerant(slot, x, y) && m_options.stopAtFirst)
                    break; // the other slots at this position
                continue;
            }
            if (!coreEqual(slot.core.data(), m_options.margin, m_grab.view, x, y))
                continue;
            if (reportExact(slot.slot, x, y, outcome))
                break;
        }
        return outcome;
    }

    // Holds the tolerant slot's match at (x, y) back, when there is one.
    bool holdTolerant(const SlotTemplate& slot, int x, int y) {
        const GrabView& grab = m_grab.view;
        const bool equal = coreEqual(slot.core.data(), m_options.margin, grab, x, y);
        const std::optional<std::int64_t> difference =
            slotDifference(*slot.tolerant, slot.whole ? &*slot.whole : nullptr,
                           m_options.pixelRatio, equal, grab, x, y);
        if (!difference)
            return false;
        const std::int64_t contrast =
            slot.tolerant->contrast + (slot.whole ? slot.whole->contrast : 0);
        m_held.hold(slot.slot, x, y,
                    double(*difference) / double(std::max<std::int64_t>(1, contrast)));
        return true;
    }

    // Reports an exact hit at once; true when the other slots at the position are not tested.
    bool reportExact(Slot slot, int x, int y, Outcome& outcome) {
        m_host.hit(slot, x, y);
        if (m_options.zoomMode && m_options.stopAtFirst)
            outcome.endOfColumn = true;
        if (refresh()) {
            outcome.changed = true;
            if (!m_bounds.inside(m_grab.view, x, y))
                return true;
        }
        return outcome.endOfColumn || m_options.stopAtFirst;
    }

    const ScanOptions m_options;
    ScanHost& m_host;
    const CoreBounds m_bounds;
    KeptGrab m_grab;
    TemplateCache m_templates;
    Probes m_probes{};
    bool m_probesChosen = false;
    CandidateRows m_rows;
    HeldMatches m_held;
    struct HitAt {
        Slot slot;
        int x, y;
    };
    std::vector<HitAt> m_covers; // the tolerant hits so far
};

} // namespace

void scanRegion(const ScanRegion& region, const ScanOptions& options, ScanHost& host) {
    Scanner(region, options, host).run();
}
