// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/GrabView.h"
#include "scan/HeldMatches.h"
#include "scan/PreparedTemplate.h"
#include "scan/ScanEngine.h"

#include <vector>

// Markers partly covered by another marker. Where caches lie close, maps draw markers over
// one another, and a marker whose square another one covers in part matches no template as a
// whole. A found marker (a cover) hides its template's whole window where it was found (its
// light border, or the ground just around it, included, since which of the two lies there is
// not known, and the row and column a pick leaves out, where the marker's own may lie). A
// window that overlaps a cover's window is compared by its visible part alone: the kind's
// prepared template with the pixels under a cover, or within CoverRim pixels of one (where a
// marker's outline, shadow or a pick a pixel off the marker's middle puts the cover's last
// pixels), left out (visiblePart), matched by the tolerant rule (WindowScore.h) as any
// template is. At least half of the template's pixels must lie outside every cover's window,
// and one of its steady pixels must show; the limit is the template's in the share of the
// pixels compared. A window none of whose pixels lies under a cover is left to the scan itself.
//
// Only around a cover where something else than the map's light ground (MapLightness or
// lighter, PixelColour.h) shows outside the covers' windows are windows judged at all: a
// marker beneath shows half of itself there, and markers stand out from the map (one drawn in
// light colours only is not found beneath another).
//
// Of the visible-part matches, one icon gives one hit as in the scan (HeldMatches.h), and none
// lies on a marker the scan ringed already: within half an icon's span of a cover in both
// directions. Kinds taught with a whole icon are not judged by a part (the whole icon says
// where in a large marker a window lies; a part of it does not).

constexpr int CoverRim = 1;

// A kind the pass judges: its slot, its prepared template and, to try first, one of its
// steady pixels whose colour is rare in the grab (the scan's probe; -1 for none).
struct CoveredKind {
    Slot slot;
    const PreparedTemplate* icon;
    int probeI = -1, probeJ = -1;
    std::uint32_t probeColour = 0;
};

// A found marker: the kind's template that found it and its scan position.
struct Cover {
    const PreparedTemplate* icon;
    int x;
    int y;
};

// `icon` with the pixels for which `hidden(k)` (k indexing icon.pixels) holds left out, its
// contrast and limit in the share of the pixels kept; nothing when no steady pixel is left.
template <typename Hidden>
std::optional<PreparedTemplate> visiblePart(const PreparedTemplate& icon, Hidden hidden);

// The partly covered markers among the scan positions of `region` near `covers`, in scan
// order (columns, rows, slots): each kind's visible-part matches, one hit per icon.
std::vector<HeldMatch> findCoveredMarkers(const std::vector<Cover>& covers,
                                          const std::vector<CoveredKind>& kinds,
                                          const GrabView& grab, const ScanRegion& region,
                                          int iconSpan);

template <typename Hidden>
std::optional<PreparedTemplate> visiblePart(const PreparedTemplate& icon, Hidden hidden) {
    PreparedTemplate part;
    std::vector<int> newIndex(icon.pixels.size(), -1);
    for (size_t k = 0; k < icon.pixels.size(); ++k) {
        if (hidden(k))
            continue;
        newIndex[k] = int(part.pixels.size());
        part.pixels.push_back(icon.pixels[k]);
        part.iconPixels += icon.pixels[k].role == PixelRole::Icon;
    }
    for (const int k : icon.steady)
        if (newIndex[size_t(k)] >= 0)
            part.steady.push_back(newIndex[size_t(k)]);
    if (part.steady.empty())
        return std::nullopt;
    const auto share = [&](std::int64_t whole) {
        return whole * std::int64_t(part.pixels.size()) / std::int64_t(icon.pixels.size());
    };
    part.contrast = share(icon.contrast);
    part.limit = share(icon.limit);
    part.left = icon.left;
    part.top = icon.top;
    part.right = icon.right;
    part.bottom = icon.bottom;
    return part;
}
