// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/GrabView.h"
#include "scan/PreparedTemplate.h"

#include <cstdint>
#include <optional>
#include <QImage>

// The window score: how a window of the grab compares with a prepared template. A scan
// position (x, y) names the window whose top left is grab pixel (x, y); template pixel (i, j)
// lies over grab pixel (x + i, y + j). These are pure functions of the grab and the template;
// the scan loop (ScanEngine.cpp) says where they are asked.
//
// The exact match: every pixel of the core square (template pixels `margin` to 16 - `margin`
// on both axes) has the template's colour (red, green and blue).
//
// The tolerant match. With
//   outside(p, w) = the sum over the channels of how far w lies outside p's range,
//   excess(p, w)  = outside(p, w), or for light ground min(outside(p, w), LightCap) plus three
//                   times how far w's lightness lies below LightFloor,
// a window matches when all of its square lies in the grab and all three hold:
//  - every steady pixel is within AnchorReach of the template's in each colour channel;
//  - its difference, the sum over the square of weighed(excess), is at most the template's
//    limit: the root mean square of the excess at most `tolerance` percent of the template's
//    contrast. With
//      weighed(e) = e squared, plus StrokeWeight times (e - StrokeKnee) squared where e is over
//                   StrokeKnee and StrokePixels or more pixels' excess is,
//    a few large differences (another glyph's stroke, further from the range than a
//    resampling moves a pixel) weigh more than many small ones (resampling);
//  - the Icon pixels' colour has not moved as a whole: per channel, the sum of the window's
//    value minus the template's over them is at most ColourShift times their number either
//    way. Another kind of the same shape in a nearby colour moves every pixel alike, where a
//    resampling moves them both ways.
//
// The whole icon. At a map pixel ratio N of 2 or more the 16 x 16 template covers only the
// middle of an icon 16 N pixels wide: another kind that differs from it in its outline, its
// border or a colour shift too small for ColourShift there passes for it. A slot taught with
// a whole icon then matches only where the window's whole square, from (x, y) less
// wholeIconOffset(N) on both axes, shrunk (ShrunkIcon.h), passes the whole template too; the
// match's difference is the sum of the two, so that of the windows in a large plain marker
// whose middles are all alike the whole icon picks the one. Where the whole square leaves the
// grab (an icon cut by the view's edge), the shrunk pixels whose block does not lie wholly in
// the grab count as equal to the template's.

// Whether the window at (x, y) has the core square `core` (its colours columns outer, rows
// inner, from template pixel (margin, margin) to (16 - margin, 16 - margin)); the core square
// must lie in the grab.
inline bool coreEqual(const std::uint32_t* core, int margin, const GrabView& grab, int x, int y) {
    for (int i = margin; i <= TemplateSide - margin; ++i)
        for (int j = margin; j <= TemplateSide - margin; ++j)
            if (grab.at(x + i, y + j) != *core++)
                return false;
    return true;
}

// The difference of the window at (x, y) from `icon` when the window matches it tolerantly
// with a difference of at most `cap`; nothing when it does not.
std::optional<std::int64_t> tolerantDifference(const PreparedTemplate& icon, const GrabView& grab,
                                               int x, int y, std::int64_t cap);
// The same over an image of Format_RGB32 or Format_ARGB32.
std::optional<std::int64_t> tolerantDifference(const PreparedTemplate& icon, const QImage& grab,
                                               int x, int y, std::int64_t cap);

// The difference of the window at (x, y) from `whole`, the whole icon at map pixel ratio
// `ratio`, when it matches with at most `cap`: its whole square shrunk (blocks outside the
// grab as the template's pixels).
std::optional<std::int64_t> wholeIconDifference(const PreparedTemplate& whole, int ratio,
                                                const GrabView& grab, int x, int y,
                                                std::int64_t cap);

// A slot's tolerant match at (x, y): the difference from its template `middle` within the
// template's limit (EqualCoreLimit times that when the window's core square `coreIsEqual` to
// the template's), plus with a whole icon `whole` (else null) its difference within the
// whole's limit; nothing when either does not match.
std::optional<std::int64_t> slotDifference(const PreparedTemplate& middle,
                                           const PreparedTemplate* whole, int ratio,
                                           bool coreIsEqual, const GrabView& grab, int x, int y);
