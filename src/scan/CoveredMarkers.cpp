// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CoveredMarkers.h"

#include "scan/PixelColour.h"
#include "scan/WindowScore.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The grab pixels the covers' icons hide, for the part of the grab around them.
class Footprint {
public:
    Footprint(const std::vector<Cover>& covers, const GrabView& grab)
        : m_width(grab.width), m_hidden(size_t(grab.width) * size_t(grab.height), false) {
        for (const Cover& cover : covers)
            for (const PreparedPixel& p : cover.icon->pixels) {
                const int x = cover.x + p.i, y = cover.y + p.j;
                if (x >= 0 && y >= 0 && x < grab.width && y < grab.height)
                    m_hidden[size_t(y) * size_t(m_width) + size_t(x)] = true;
            }
    }
    bool hidden(int x, int y) const { return m_hidden[size_t(y) * size_t(m_width) + size_t(x)]; }

private:
    int m_width;
    std::vector<bool> m_hidden;
};

// Whether (x, y) lies on a marker the scan ringed: within half an icon's span of a cover.
bool onACover(const std::vector<Cover>& covers, int x, int y, int iconSpan) {
    const int reach = (iconSpan + 1) / 2;
    return std::any_of(covers.begin(), covers.end(), [&](const Cover& c) {
        return std::abs(c.x - x) < reach && std::abs(c.y - y) < reach;
    });
}

} // namespace

std::vector<HeldMatch> findCoveredMarkers(const std::vector<Cover>& covers,
                                          const std::vector<CoveredKind>& kinds,
                                          const GrabView& grab, const ScanRegion& region,
                                          int iconSpan) {
    if (covers.empty() || kinds.empty() || grab.width <= 0 || grab.height <= 0)
        return {};
    const Footprint footprint(covers, grab);
    // The positions whose window overlaps a cover's square, in the region.
    const int side = TemplateSide;
    std::vector<bool> near(size_t(region.x1 - region.x0 + 1) * size_t(region.y1 - region.y0 + 1));
    const int rows = region.y1 - region.y0 + 1;
    for (const Cover& cover : covers)
        for (int x = std::max(region.x0, cover.x - side + 1);
             x <= std::min(region.x1, cover.x + side - 1); ++x)
            for (int y = std::max(region.y0, cover.y - side + 1);
                 y <= std::min(region.y1, cover.y + side - 1); ++y)
                near[size_t(x - region.x0) * size_t(rows) + size_t(y - region.y0)] = true;
    HeldMatches held(iconSpan);
    for (int x = region.x0; x <= region.x1; ++x)
        for (int y = region.y0; y <= region.y1; ++y) {
            if (!near[size_t(x - region.x0) * size_t(rows) + size_t(y - region.y0)] ||
                onACover(covers, x, y, iconSpan))
                continue;
            for (const CoveredKind& kind : kinds) {
                const PreparedTemplate& icon = *kind.icon;
                if (x + icon.left < 0 || y + icon.top < 0 || x + icon.right >= grab.width ||
                    y + icon.bottom >= grab.height)
                    continue;
                // The visible steady pixels first: most windows fail there.
                bool steady = true, anyHidden = false;
                for (const int k : icon.steady) {
                    const PreparedPixel& p = icon.pixels[size_t(k)];
                    if (!footprint.hidden(x + p.i, y + p.j) &&
                        !withinReach(grab.at(x + p.i, y + p.j), p.colour, AnchorReach)) {
                        steady = false;
                        break;
                    }
                }
                if (!steady)
                    continue;
                const auto hidden = [&](size_t k) {
                    const PreparedPixel& p = icon.pixels[k];
                    return footprint.hidden(x + p.i, y + p.j);
                };
                for (size_t k = 0; k < icon.pixels.size() && !anyHidden; ++k)
                    anyHidden = hidden(k);
                if (!anyHidden)
                    continue; // the scan judged it whole
                const std::optional<PreparedTemplate> part = visiblePart(icon, hidden);
                if (!part)
                    continue;
                const std::optional<std::int64_t> difference =
                    tolerantDifference(*part, grab, x, y, part->limit);
                if (difference)
                    held.hold(kind.slot, x, y,
                              double(*difference) /
                                  double(std::max<std::int64_t>(1, part->contrast)));
            }
        }
    return held.takeFinal(region.x1);
}
