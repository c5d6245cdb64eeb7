#include "scan/ScanEngine.h"

#include "platform/files/Bitmap.h"
#include "scan/ProbePass.h"
#include "scan/TolerantMatch.h"
#include "templates/SlotTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

// How the scan stays fast while keeping the plain loop's every observable rule:
//  - pixels are read straight from the image memory, the templates' core squares once;
//  - each searched template has a probe pixel: the pixel of its core square whose colour is
//    rarest in the grab (counted on a sample of it), so a template whose corner is the
//    street's white costs no more than one whose corner is rare. A position can only match
//    where the grab has the probe's colour under the probe pixel;
//  - the probe pixels of a block of columns are read row by row (contiguous memory, one
//    vectorised pass per template, ProbePass.h), giving per column the rows where some
//    template's probe matches; the columns are then handled in order, only those rows
//    compared in full;
//  - a position whose core square leaves the grab cannot match and is not read;
//  - after every pump and every hit that changed the grab, a template or a flag, the probes
//    are chosen again and the probe rows still ahead read again;
//  - a tolerantly matched template's probe is one of its steady pixels (all in the core
//    square), which a match must hold within AnchorReach: the rarest of them in the grab,
//    counted with that reach. The pass looks for pixels near its colour instead of equal to
//    it.

namespace {

constexpr int BlockColumns = 1024;
constexpr uint32_t NoProbe = 0xFFFFFFFFu; // no masked pixel equals it
constexpr uint32_t ColourMask = 0x00FFFFFFu;

// The grab is sampled at every SampleStepX-th pixel of every SampleStepY-th row to tell the
// core colours' frequencies apart.
constexpr int SampleStepX = 8;
constexpr int SampleStepY = 16;

// One slot's core square, the colours in comparison order (columns outer, rows inner).
struct SlotCore {
    Slot slot = Slot::Icon1;
    bool active = false;
    uint32_t probe = NoProbe; // the probe pixel's colour; NoProbe when not searched
    int probeX = 0;           // the probe pixel in the template
    int probeY = 0;
    std::vector<uint32_t> colours;
    qint64 sourceKey = 0;                 // the template image's cache key the colours came from
    std::optional<TolerantIcon> tolerant; // set when the slot is matched tolerantly
    std::optional<TolerantIcon> whole;    // and its whole icon, when it has one
    qint64 wholeKey = 0;                  // the whole icon's cache key
};

// A tolerant match held back until no better one of its icon can come.
struct HeldMatch {
    Slot slot;
    int x;
    int y;
    int64_t difference;
};

// Scan rows whose core square lies inside the capture vertically, inclusive.
struct RowRange {
    int first;
    int last;
    bool contains(int y) const { return y >= first && y <= last; }
};

// What testing one position gave: whether a hit ends the column (zoom mode with stop at
// first), and whether a hit's action changed the grab, a template or a flag.
struct Outcome {
    bool endOfColumn = false;
    bool changed = false;
};

// The grab's pixels. The scan keeps a reference to the image, so the pixels stay valid
// even when the window replaces its grab while a hit's action runs.
struct GrabPixels {
    QImage image;
    const uint32_t* bits = nullptr;
    qsizetype stride = 0; // in pixels
    int width = 0;
    int height = 0;
    qint64 key = 0;

    // True when `grab` holds other pixels than the ones held so far.
    bool fetch(const QImage& grab) {
        const bool changed = grab.cacheKey() != key || grab.constBits() != image.constBits();
        image = grab;
        bits = reinterpret_cast<const uint32_t*>(image.constBits());
        stride = image.bytesPerLine() / 4;
        width = image.width();
        height = image.height();
        key = image.cacheKey();
        return changed;
    }
    uint32_t at(int x, int y) const { return bits[y * stride + x] & ColourMask; }
};

// Counts of a few colours (the core squares' colours) in a small open-addressing table.
class ColourCounts {
public:
    void add(uint32_t colour) {
        Entry& entry = find(colour);
        entry.colour = colour;
    }
    void count(uint32_t colour) {
        Entry& entry = find(colour);
        if (entry.colour == colour)
            ++entry.count;
    }
    int of(uint32_t colour) { return find(colour).count; }

private:
    struct Entry {
        uint32_t colour = NoProbe;
        int count = 0;
    };
    static constexpr size_t Size = 1024; // four times the largest number of core colours
    // The colour's entry, or the empty one where it would go.
    Entry& find(uint32_t colour) {
        size_t i = (colour * 0x9E3779B1u) >> 22;
        while (m_entries[i].colour != colour && m_entries[i].colour != NoProbe)
            i = (i + 1) % Size;
        return m_entries[i];
    }
    std::array<Entry, Size> m_entries{};
};

class Scanner {
public:
    Scanner(const ScanRegion& region, const ScanOptions& options, ScanHost& host)
        : m_region(region), m_options(options), m_host(host), m_coreFirst(options.margin),
          m_coreLast(TemplateSide - options.margin) {}

    void run() {
        if (m_region.x1 < m_region.x0)
            return;
        refresh();
        for (int blockStart = m_region.x0; blockStart <= m_region.x1; blockStart += BlockColumns) {
            const int blockEnd = std::min(m_region.x1, blockStart + BlockColumns - 1);
            findProbeRows(blockStart, blockEnd);
            for (int x = blockStart; x <= blockEnd; ++x) {
                if (reportHeld(x - m_options.iconSpan))
                    findProbeRows(x, blockEnd);
                m_host.columnStarted(x);
                scanColumn(x, blockEnd);
                if (!m_host.columnDone()) {
                    reportHeld(std::numeric_limits<int>::max());
                    return;
                }
                if (refresh())
                    findProbeRows(x + 1, blockEnd);
            }
        }
        reportHeld(std::numeric_limits<int>::max());
    }

private:
    // Reads grab, templates and flags as they are now; true when anything changed.
    bool refresh() {
        bool changed = m_capture.fetch(m_host.capture());
        m_slotCount = 0;
        if (m_options.zoomMode) {
            changed |= loadSlot(Slot::Zoom, true);
        } else {
            for (const Slot slot : IconSlots)
                changed |= loadSlot(slot, m_host.slotSearched(slot));
        }
        if (changed || !m_probesChosen)
            chooseProbes();
        return changed;
    }

    // Gives every active slot the core pixel whose colour is rarest in a sample of the grab
    // as its probe; among equally rare ones the first in comparison order.
    void chooseProbes() {
        m_probesChosen = true;
        ColourCounts counts;
        for (int s = 0; s < m_slotCount; ++s)
            if (m_slots[size_t(s)].active)
                for (const uint32_t colour : m_slots[size_t(s)].colours)
                    counts.add(colour);
        for (int y = 0; y < m_capture.height; y += SampleStepY)
            for (int x = 0; x < m_capture.width; x += SampleStepX)
                counts.count(m_capture.at(x, y));
        const int side = m_coreLast - m_coreFirst + 1;
        for (int s = 0; s < m_slotCount; ++s) {
            SlotCore& core = m_slots[size_t(s)];
            if (!core.active)
                continue;
            if (core.tolerant) {
                const TolerantPixel& probe =
                    core.tolerant->pixels[rarestSteadyPixel(*core.tolerant)];
                core.probe = probe.colour;
                core.probeX = probe.i;
                core.probeY = probe.j;
                continue;
            }
            size_t rarest = 0;
            for (size_t k = 1; k < core.colours.size(); ++k)
                if (counts.of(core.colours[k]) < counts.of(core.colours[rarest]))
                    rarest = k;
            core.probe = core.colours[rarest];
            core.probeX = m_coreFirst + int(rarest) / side;
            core.probeY = m_coreFirst + int(rarest) % side;
        }
    }

    // The steady pixel of a tolerant core whose colour, with AnchorReach, is rarest in a
    // sample of the grab; among equally rare ones the first. Only the first few different
    // colours are counted: an icon has few.
    size_t rarestSteadyPixel(const TolerantIcon& icon) const {
        constexpr int MaxColours = 16;
        std::vector<uint32_t> counted;
        size_t rarest = size_t(icon.steady.front());
        int64_t fewest = -1;
        for (const int k : icon.steady) {
            const uint32_t colour = icon.pixels[size_t(k)].colour;
            if (std::find(counted.begin(), counted.end(), colour) != counted.end())
                continue;
            if (int(counted.size()) == MaxColours)
                break;
            counted.push_back(colour);
            int64_t near = 0;
            for (int y = 0; y < m_capture.height; y += SampleStepY)
                for (int x = 0; x < m_capture.width; x += SampleStepX)
                    near += withinReach(m_capture.at(x, y), colour, AnchorReach) ? 1 : 0;
            if (fewest < 0 || near < fewest) {
                fewest = near;
                rarest = size_t(k);
            }
        }
        return rarest;
    }

    bool loadSlot(Slot slot, bool searched) {
        SlotCore& core = m_slots[size_t(m_slotCount++)];
        const bool wasActive = core.active && core.slot == slot;
        const qint64 oldKey = core.sourceKey;
        const uint32_t oldProbe = core.probe;
        core.slot = slot;
        core.active = false;
        core.probe = NoProbe;
        if (!searched || m_coreFirst > m_coreLast)
            return wasActive;
        const Bitmap& icon = m_host.slotTemplate(slot);
        // Every core pixel must exist in the template, or the slot matches nothing.
        if (m_coreFirst < 0 || icon.width() <= m_coreLast || icon.height() <= m_coreLast)
            return wasActive;
        const QImage& image = icon.image();
        const QImage& whole = m_host.slotWholeIcon(slot);
        core.active = true;
        const bool reloaded =
            !wasActive || image.cacheKey() != oldKey || whole.cacheKey() != core.wholeKey;
        if (!reloaded) {
            core.probe = oldProbe; // and its place, until the probes are chosen again
            return false;
        }
        core.colours.clear();
        for (int i = m_coreFirst; i <= m_coreLast; ++i)
            for (int j = m_coreFirst; j <= m_coreLast; ++j)
                core.colours.push_back(image.pixel(i, j) & ColourMask);
        core.tolerant.reset();
        core.whole.reset();
        if (m_options.tolerance > 0) {
            core.whole = wholeTolerantIcon(whole, m_options.pixelRatio, m_options.margin,
                                           m_options.tolerance);
            core.tolerant = core.whole
                                ? middleOfWholeIcon(image, m_options.margin, m_options.tolerance)
                                : tolerantIcon(image, m_options.margin, m_options.tolerance);
        }
        core.sourceKey = image.cacheKey();
        core.wholeKey = whole.cacheKey();
        core.probe = core.colours.front();
        core.probeX = m_coreFirst;
        core.probeY = m_coreFirst;
        return true;
    }

    bool coreMatches(const SlotCore& core, int x, int y) const {
        const uint32_t* expected = core.colours.data();
        for (int i = m_coreFirst; i <= m_coreLast; ++i)
            for (int j = m_coreFirst; j <= m_coreLast; ++j)
                if (m_capture.at(x + i, y + j) != *expected++)
                    return false;
        return true;
    }

    // The difference of the window at (x, y) from a tolerant template's icon, when the window
    // matches it (and the slot's whole icon, when it has one, its difference added); nothing
    // when it does not. A core square equal to the template's may differ twice as much.
    std::optional<int64_t> tolerantDifference(const SlotCore& core, int x, int y) const {
        const int64_t limit =
            coreMatches(core, x, y) ? EqualCoreLimit * core.tolerant->limit : core.tolerant->limit;
        const std::optional<int64_t> difference =
            ::tolerantDifference(*core.tolerant, m_capture.bits, m_capture.stride, m_capture.width,
                                 m_capture.height, x, y, limit);
        if (!difference || !core.whole)
            return difference;
        const std::optional<int64_t> whole =
            wholeIconDifference(*core.whole, m_options.pixelRatio, m_capture.bits, m_capture.stride,
                                m_capture.width, m_capture.height, x, y, core.whole->limit);
        if (!whole)
            return std::nullopt;
        return *difference + *whole;
    }

    // Holds a tolerant match back, unless a better one of its icon is held already; a match
    // better than every held one of its icon takes their place.
    void hold(Slot slot, int x, int y, int64_t difference) {
        const auto sameIcon = [&](const HeldMatch& held) {
            return held.slot == slot && std::abs(held.x - x) < m_options.iconSpan &&
                   std::abs(held.y - y) < m_options.iconSpan;
        };
        for (const HeldMatch& held : m_held)
            if (sameIcon(held) && held.difference <= difference)
                return;
        m_held.erase(std::remove_if(m_held.begin(), m_held.end(), sameIcon), m_held.end());
        m_held.push_back({slot, x, y, difference});
    }

    // Reports the held matches no match to come can beat: those of columns before
    // `lastFinal` + 1 (all of them once the scan ends), in scan order. True when a hit's
    // action changed the grab, a template or a flag.
    bool reportHeld(int lastFinal) {
        if (m_held.empty())
            return false;
        std::vector<HeldMatch> final;
        const auto isFinal = [&](const HeldMatch& held) { return held.x <= lastFinal; };
        std::copy_if(m_held.begin(), m_held.end(), std::back_inserter(final), isFinal);
        m_held.erase(std::remove_if(m_held.begin(), m_held.end(), isFinal), m_held.end());
        std::sort(final.begin(), final.end(), [](const HeldMatch& a, const HeldMatch& b) {
            return std::tie(a.x, a.y, a.slot) < std::tie(b.x, b.y, b.slot);
        });
        bool changed = false;
        for (const HeldMatch& held : final) {
            m_host.hit(held.slot, held.x, held.y);
            changed |= refresh();
        }
        return changed;
    }

    // The rows of the region whose core square lies inside the capture vertically; nothing
    // when there are none.
    std::optional<RowRange> rowRange() const {
        const RowRange range{std::max(m_region.y0, -m_coreFirst),
                             std::min(m_region.y1, m_capture.height - 1 - m_coreLast)};
        if (range.first > range.last)
            return std::nullopt;
        return range;
    }

    bool columnInside(int x) const {
        return x + m_coreFirst >= 0 && x + m_coreLast < m_capture.width;
    }

    // Whether some slot's probe matches at position (x, y).
    bool probeMatches(int x, int y) const {
        for (const SlotCore& core : m_slots)
            if (core.probe != NoProbe && probeMatches(core, x, y))
                return true;
        return false;
    }
    bool probeMatches(const SlotCore& core, int x, int y) const {
        const uint32_t pixel = m_capture.at(x + core.probeX, y + core.probeY);
        return core.tolerant ? withinReach(pixel, core.probe, AnchorReach) : pixel == core.probe;
    }

    // Appends to `rows` the rows first..last of column x where some slot's probe matches.
    void probeRowsOf(int x, int first, int last, std::vector<int>& rows) const {
        for (int y = first; y <= last; ++y)
            if (probeMatches(x, y))
                rows.push_back(y);
    }

    // For columns from..to: the rows where some slot's probe matches, read row by row across
    // the block, so memory is read in order.
    void findProbeRows(int from, int to) {
        for (auto& rows : m_probeRows)
            rows.clear();
        m_blockStart = from;
        const std::optional<RowRange> rows = rowRange();
        if (from > to || !rows)
            return;
        int x0 = from, x1 = to;
        while (x0 <= x1 && !columnInside(x0))
            ++x0;
        while (x1 >= x0 && !columnInside(x1))
            --x1;
        // Per slot with a probe: where its probe pixel lies for position (x0, 0).
        std::array<const uint32_t*, 3> origins{};
        std::array<uint32_t, 3> probes{};
        std::array<bool, 3> near{};
        int probeCount = 0;
        for (const SlotCore& core : m_slots) {
            if (core.probe == NoProbe)
                continue;
            origins[size_t(probeCount)] =
                m_capture.bits + core.probeY * m_capture.stride + x0 + core.probeX;
            near[size_t(probeCount)] = core.tolerant.has_value();
            probes[size_t(probeCount++)] = core.probe;
        }
        if (x0 > x1 || probeCount == 0)
            return;
        const int width = x1 - x0 + 1;
        const size_t firstColumn = size_t(x0 - from);
        for (int y = rows->first; y <= rows->last; ++y) {
            for (int s = 0; s < probeCount; ++s) {
                const uint32_t* row = origins[size_t(s)] + y * m_capture.stride;
                const int found =
                    near[size_t(s)]
                        ? findPixelsNear(row, width, probes[size_t(s)], AnchorReach, m_found.data())
                        : findPixelsEqual(row, width, probes[size_t(s)], m_found.data());
                for (int k = 0; k < found; ++k) {
                    std::vector<int>& column =
                        m_probeRows[firstColumn + size_t(m_found[size_t(k)])];
                    if (column.empty() || column.back() != y) // two slots at one position
                        column.push_back(y);
                }
            }
        }
    }

    // Tests the column's candidate rows in order. When a hit's action changed the grab, a
    // template or a flag, the rows below it and the columns ahead in the block are read anew.
    void scanColumn(int x, int blockEnd) {
        // The block's list is walked in place; only a change makes a list of its own.
        const std::vector<int>* rows = &m_probeRows[size_t(x - m_blockStart)];
        std::vector<int> below;
        size_t k = 0;
        while (k < rows->size()) {
            const int y = (*rows)[k++];
            const Outcome outcome = testPosition(x, y);
            if (outcome.changed)
                findProbeRows(x + 1, blockEnd);
            if (outcome.endOfColumn)
                return;
            if (!outcome.changed)
                continue;
            below = rowsBelow(x, y);
            rows = &below;
            k = 0;
        }
    }

    // The candidate rows of column x below row y, read from the grab as it is now.
    std::vector<int> rowsBelow(int x, int y) const {
        std::vector<int> rows;
        const std::optional<RowRange> range = rowRange();
        if (range && columnInside(x) && y + 1 <= range->last)
            probeRowsOf(x, std::max(range->first, y + 1), range->last, rows);
        return rows;
    }

    // Tests every slot at (x, y) as the plain loop does.
    Outcome testPosition(int x, int y) {
        Outcome outcome;
        const std::optional<RowRange> range = rowRange();
        if (!range || !range->contains(y) || !columnInside(x))
            return outcome;
        for (int s = 0; s < m_slotCount; ++s) {
            const SlotCore& core = m_slots[size_t(s)];
            if (!core.active || !probeMatches(core, x, y))
                continue;
            if (core.tolerant) {
                const std::optional<int64_t> difference = tolerantDifference(core, x, y);
                if (!difference)
                    continue;
                hold(core.slot, x, y, *difference);
                if (m_options.stopAtFirst)
                    break; // the other slots at this position
                continue;
            }
            if (!coreMatches(core, x, y))
                continue;
            m_host.hit(core.slot, x, y);
            if (m_options.zoomMode && m_options.stopAtFirst)
                outcome.endOfColumn = true;
            if (refresh()) {
                outcome.changed = true;
                const std::optional<RowRange> now = rowRange();
                if (!now || !now->contains(y) || !columnInside(x))
                    break;
            }
            if (outcome.endOfColumn)
                break;
            if (m_options.stopAtFirst)
                break; // the other slots at this position
        }
        return outcome;
    }

    const ScanRegion m_region;
    const ScanOptions m_options;
    ScanHost& m_host;
    const int m_coreFirst;
    const int m_coreLast;
    GrabPixels m_capture;
    std::array<SlotCore, 3> m_slots;
    int m_slotCount = 0;
    bool m_probesChosen = false;
    std::vector<std::vector<int>> m_probeRows = std::vector<std::vector<int>>(BlockColumns);
    std::vector<int> m_found = std::vector<int>(BlockColumns); // findPixelsEqual's output
    std::vector<HeldMatch> m_held;
    int m_blockStart = 0;
};

} // namespace

void scanRegion(const ScanRegion& region, const ScanOptions& options, ScanHost& host) {
    Scanner(region, options, host).run();
}
