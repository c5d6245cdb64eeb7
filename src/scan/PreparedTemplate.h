// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/ProbePassRanges.h"
#include "scan/TemplateRoles.h"

#include <cstdint>
#include <optional>
#include <QImage>
#include <vector>

// A template prepared once for the tolerant match (WindowScore.h): its compared pixels with
// their roles (TemplateRoles.h) and ranges, its steady pixels, its contrast and the largest
// difference that matches.
//
// A pixel's range is, channel by channel, from its own value up to half way to the lowest and
// the highest of its eight neighbours in the template (rounded towards its own): an icon drawn
// up to half a pixel off, or scaled with smoothing, mixes each pixel with its neighbours. For
// a Fringe pixel it reaches half way to 255 and to LightChannel (or its neighbours' lowest,
// where lower). The steady pixels are the Icon pixels of the core square (pixels `margin` to
// 16 - `margin`) none of whose eight neighbours differs from it by more than SteadyVariation
// in any channel (or, where none is that steady, those that vary as little as the least
// varying one): flat patches of the icon, which a shift by part of a pixel leaves nearly as
// they are. The contrast is the sum over the square of the square of each pixel's difference
// (summed over the channels) from the square's mean colour; the limit is `tolerance` percent
// squared of it (rounded down).
//
// A template whose square has a contrast under MinContrast per pixel (a flat colour) would
// match every patch of that colour: it is not matched tolerantly (the exact match serves),
// unless it comes with a whole icon that is not flat. The whole icon (ShrunkIcon.h), cut at a
// map pixel ratio of 2 or more, is prepared from its shrunk square as a Whole cut at
// wholeTolerance(tolerance).

// One pixel of a template's square.
struct PreparedPixel {
    int i = 0, j = 0; // in the template
    PixelRole role = PixelRole::Icon;
    std::uint32_t colour{}; // 0x00RRGGBB
    std::uint32_t low{};    // its range: the lowest channel values, 0x00RRGGBB
    std::uint32_t high{};   // and the highest
};

// A template prepared for the tolerant match.
struct PreparedTemplate {
    std::vector<PreparedPixel> pixels; // the square: the Icon pixels, the Fringe, the Light
                                       // ground, each columns outer, rows inner
    std::vector<int> steady;           // indices into pixels of the steady ones, ascending
    std::int64_t contrast = 0;         // the square's contrast
    int iconPixels = 0;                // how many pixels have the role Icon
    std::int64_t limit = 0;            // the largest difference that matches
    int left = 0, top = 0, right = 0, bottom = 0; // the square's bounds in the template, inclusive
    // The steady pixels as pixelsInRanges (ProbePassRanges.h) tests them: their columns and rows in
    // the template and their colours' ranges within AnchorReach, in the order of `steady`,
    // made a multiple of four long with the first one again.
    std::vector<std::int32_t> anchorColumns, anchorRows;
    std::vector<std::uint32_t> anchorLows, anchorSpans;

    // Those anchors for pixelsInRanges.
    PixelRanges anchors() const {
        return {anchorColumns.data(), anchorRows.data(), anchorLows.data(), anchorSpans.data(),
                int(anchorColumns.size())};
    }
};

// `icon` (any format) prepared for the tolerant match at `tolerance` percent (1 to
// MaxTolerance); nothing when the template is flat or has no complete core square.
// With `flatAllowed` a flat square is prepared too, its contrast taken as MinContrast squared
// per pixel: the middle of a whole icon (see middleOfWholeIcon).
std::optional<PreparedTemplate> prepareTemplate(const QImage& icon, int margin, int tolerance,
                                                IconCut cut = IconCut::Middle,
                                                bool flatAllowed = false);

// A whole icon cut at map pixel ratio `ratio` prepared for the tolerant match at `tolerance`
// percent: shrunk and made a Whole template at wholeTolerance(tolerance). Nothing when
// `ratio` is under 2, the cut is not 16 `ratio` pixels square, or it is flat.
std::optional<PreparedTemplate> prepareWholeIcon(const QImage& whole, int ratio, int margin,
                                                 int tolerance);

// A template whose whole icon is matched, prepared for the tolerant match even when it is flat
// (the middle of a large plain marker at a map pixel ratio of 2): the whole icon says where
// in the marker a window lies.
std::optional<PreparedTemplate> middleOfWholeIcon(const QImage& icon, int margin, int tolerance);

// Whether `icon`'s square has too little contrast for the tolerant match. A template without a
// complete core square is not flat (it matches nothing either way).
bool flatTemplate(const QImage& icon, int margin);

// Whether a template is matched exactly whatever the tolerance: it is flat, and it has no
// whole icon (of its own ratio, its width / 16) that is not.
bool matchedExactly(const QImage& icon, const QImage& whole, int margin);
