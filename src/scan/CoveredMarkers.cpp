// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CoveredMarkers.h"

#include "scan/PixelColour.h"
#include "scan/WindowScore.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int Side = TemplateSide;

struct PlacedCover {
    int x, y;
};

} // namespace

std::vector<HeldMatch> findCoveredMarkers(const std::vector<Cover>& covers,
                                          const std::vector<CoveredKind>& kinds,
                                          const GrabView& grab, const ScanRegion& region,
                                          int iconSpan) {
    if (covers.empty() || kinds.empty() || grab.width <= 0 || grab.height <= 0)
        return {};
    HeldMatches held(iconSpan);
    // Holds the kind's visible-part match at (x, y), where its window has a pixel under a
    // cover and the scan did not judge it whole.
    const auto judge = [&](const CoveredKind& kind, int x, int y, const auto& under) {
        const PreparedTemplate& icon = *kind.icon;
        const Slot slot = kind.slot;
        if (x + icon.left < 0 || y + icon.top < 0 || x + icon.right >= grab.width ||
            y + icon.bottom >= grab.height)
            return;
        // The rare steady pixel, where it shows.
        if (kind.probeI >= 0 &&
            !withinReach(grab.at(x + kind.probeI, y + kind.probeJ), kind.probeColour,
                         AnchorReach) &&
            !under(x + kind.probeI, y + kind.probeJ))
            return;
        // The visible steady pixels first: most windows fail there.
        for (const int k : icon.steady) {
            const PreparedPixel& p = icon.pixels[size_t(k)];
            if (!withinReach(grab.at(x + p.i, y + p.j), p.colour, AnchorReach) &&
                !under(x + p.i, y + p.j))
                return;
        }
        const auto hidden = [&](size_t k) {
            const PreparedPixel& p = icon.pixels[k];
            return under(x + p.i, y + p.j);
        };
        bool anyHidden = false;
        size_t shown = 0; // outside every cover's window
        for (size_t k = 0; k < icon.pixels.size(); ++k) {
            const PreparedPixel& p = icon.pixels[k];
            anyHidden = anyHidden || hidden(k);
            shown += !under(x + p.i, y + p.j, 0);
        }
        if (!anyHidden || 2 * shown < icon.pixels.size())
            return; // the scan judged it whole, or too little of it shows
        const std::optional<PreparedTemplate> part = visiblePart(icon, hidden);
        if (!part)
            return;
        const std::optional<std::int64_t> difference =
            tolerantDifference(*part, grab, x, y, part->limit);
        if (difference)
            held.hold(slot, x, y,
                      double(*difference) / double(std::max<std::int64_t>(1, part->contrast)));
    };
    std::vector<PlacedCover> around; // the covers whose square a window may overlap
    for (const Cover& cover : covers) {
        around.clear();
        for (const Cover& other : covers)
            if (std::abs(other.x - cover.x) < 2 * Side && std::abs(other.y - cover.y) < 2 * Side)
                around.push_back({other.x, other.y});
        // Whether (x, y) lies on a marker the scan ringed: within half an icon's span of a
        // cover.
        const auto onACover = [&](int x, int y) {
            const int reach = (iconSpan + 1) / 2;
            return std::any_of(around.begin(), around.end(), [&](const PlacedCover& c) {
                return std::abs(c.x - x) < reach && std::abs(c.y - y) < reach;
            });
        };
        // Whether grab pixel (gx, gy) lies under a cover's window, or within `rim` of one.
        const auto under = [&](int gx, int gy, int rim = CoverRim) {
            return std::any_of(around.begin(), around.end(), [&](const PlacedCover& c) {
                return gx >= c.x - rim && gy >= c.y - rim && gx < c.x + Side + rim &&
                       gy < c.y + Side + rim;
            });
        };
        // Every window that overlaps this cover's square, in scan order.
        for (int x = std::max(region.x0, cover.x - Side + 1);
             x <= std::min(region.x1, cover.x + Side - 1); ++x)
            for (int y = std::max(region.y0, cover.y - Side + 1);
                 y <= std::min(region.y1, cover.y + Side - 1); ++y) {
                if (onACover(x, y))
                    continue;
                for (const CoveredKind& kind : kinds)
                    judge(kind, x, y, under);
            }
    }
    return held.takeFinal(region.x1);
}
