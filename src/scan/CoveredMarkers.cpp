// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CoveredMarkers.h"

#include "scan/PixelColour.h"
#include "scan/WindowScore.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int Side = TemplateSide;

// The search around one cover at a time, with the covers near it.
class CoveredSearch {
public:
    CoveredSearch(const GrabView& grab, int iconSpan) : m_grab(grab), m_held(iconSpan) {
        m_reach = (iconSpan + 1) / 2;
    }

    // The covers whose window a window overlapping `cover`'s may overlap too, as masks of the
    // grab pixels they hide around it: every pixel such a window reads lies in the masks.
    void gather(const Cover& cover, const std::vector<Cover>& covers) {
        m_around.clear();
        m_origin = QPoint(cover.x - Side, cover.y - Side);
        m_hidden.fill(0);
        for (const Cover& other : covers) {
            if (std::abs(other.x - cover.x) >= 2 * Side || std::abs(other.y - cover.y) >= 2 * Side)
                continue;
            m_around.push_back({other.x, other.y});
            for (const int rim : {0, CoverRim})
                for (int y = other.y - rim; y < other.y + Side + rim; ++y)
                    for (int x = other.x - rim; x < other.x + Side + rim; ++x) {
                        const int i = x - m_origin.x(), j = y - m_origin.y();
                        if (i >= 0 && j >= 0 && i < MaskSide && j < MaskSide)
                            m_hidden[size_t(j) * MaskSide + size_t(i)] |= rim == 0 ? 2 : 1;
                    }
        }
    }

    // Whether anything but the map's light ground shows around `cover` outside the covers'
    // windows, within the reach of a window that overlaps its own: a marker beneath shows
    // half of itself there, and markers stand out from the map. Most found markers stand
    // free, and no window around them needs judging.
    bool markedAround(const Cover& cover) const {
        const int x0 = std::max(0, cover.x - Side + 1),
                  x1 = std::min(m_grab.width - 1, cover.x + 2 * Side - 2);
        const int y0 = std::max(0, cover.y - Side + 1),
                  y1 = std::min(m_grab.height - 1, cover.y + 2 * Side - 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!under(x, y, false) && !mapLike(m_grab.at(x, y)))
                    return true;
        return false;
    }

    // Whether (x, y) lies on a marker the scan ringed: within half an icon's span of a cover.
    bool onACover(int x, int y) const {
        return std::any_of(m_around.begin(), m_around.end(), [&](const QPoint& c) {
            return std::abs(c.x() - x) < m_reach && std::abs(c.y() - y) < m_reach;
        });
    }

    // Whether grab pixel (gx, gy) lies under a cover's window, or within CoverRim of one
    // (with `rim`); a pixel a window around the cover reads.
    bool under(int gx, int gy, bool rim = true) const {
        const std::uint8_t bit = rim ? 1 : 2;
        const auto i = size_t(gx - m_origin.x()), j = size_t(gy - m_origin.y());
        return (m_hidden[j * MaskSide + i] & bit) != 0;
    }

    // Holds the kind's visible-part match at (x, y), where its window has a pixel under a
    // cover and the scan did not judge it whole.
    void judge(const CoveredKind& kind, int x, int y) {
        const PreparedTemplate& icon = *kind.icon;
        if (x + icon.left < 0 || y + icon.top < 0 || x + icon.right >= m_grab.width ||
            y + icon.bottom >= m_grab.height || !steadyShown(kind, x, y))
            return;
        const auto hidden = [&](size_t k) {
            const PreparedPixel& p = icon.pixels[k];
            return under(x + p.i, y + p.j);
        };
        bool anyHidden = false;
        size_t shown = 0; // outside every cover's window
        for (size_t k = 0; k < icon.pixels.size(); ++k) {
            const PreparedPixel& p = icon.pixels[k];
            anyHidden = anyHidden || hidden(k);
            shown += !under(x + p.i, y + p.j, false);
        }
        if (!anyHidden || 2 * shown < icon.pixels.size())
            return; // the scan judged it whole, or too little of it shows
        const std::optional<PreparedTemplate> part = visiblePart(icon, hidden);
        if (!part)
            return;
        const std::optional<std::int64_t> difference =
            tolerantDifference(*part, m_grab, x, y, part->limit);
        if (difference)
            m_held.hold(kind.slot, x, y,
                        double(*difference) / double(std::max<std::int64_t>(1, part->contrast)));
    }

    std::vector<HeldMatch> takeAll(int lastColumn) { return m_held.takeFinal(lastColumn); }

private:
    // Whether the kind's steady pixels that show keep their colours, the rare one first:
    // most windows fail there.
    bool steadyShown(const CoveredKind& kind, int x, int y) const {
        const auto keeps = [&](int i, int j, std::uint32_t colour) {
            return withinReach(m_grab.at(x + i, y + j), colour, AnchorReach) || under(x + i, y + j);
        };
        if (kind.probeI >= 0 && !keeps(kind.probeI, kind.probeJ, kind.probeColour))
            return false;
        const PreparedTemplate& icon = *kind.icon;
        return std::all_of(icon.steady.begin(), icon.steady.end(), [&](int k) {
            const PreparedPixel& p = icon.pixels[size_t(k)];
            return keeps(p.i, p.j, p.colour);
        });
    }

    // The masks reach from a cover's window less a side to its window and a side more.
    static constexpr int MaskSide = 3 * Side;

    const GrabView& m_grab;
    HeldMatches m_held;
    int m_reach;
    std::vector<QPoint> m_around;
    QPoint m_origin;
    std::array<std::uint8_t, size_t(MaskSide) * MaskSide> m_hidden{};
};

} // namespace

std::vector<HeldMatch> findCoveredMarkers(const std::vector<Cover>& covers,
                                          const std::vector<CoveredKind>& kinds,
                                          const GrabView& grab, const ScanRegion& region,
                                          int iconSpan) {
    if (covers.empty() || kinds.empty() || grab.width <= 0 || grab.height <= 0)
        return {};
    CoveredSearch search(grab, iconSpan);
    for (const Cover& cover : covers) {
        search.gather(cover, covers);
        if (!search.markedAround(cover))
            continue;
        // Every window that overlaps this cover's window, in scan order.
        for (int x = std::max(region.x0, cover.x - Side + 1);
             x <= std::min(region.x1, cover.x + Side - 1); ++x)
            for (int y = std::max(region.y0, cover.y - Side + 1);
                 y <= std::min(region.y1, cover.y + Side - 1); ++y) {
                if (search.onACover(x, y))
                    continue;
                for (const CoveredKind& kind : kinds)
                    search.judge(kind, x, y);
            }
    }
    return search.takeAll(region.x1);
}
