// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/WindowScore.h"

#include "scan/ShrunkIcon.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Whether the window at (x, y) may match `icon` tolerantly: its square lies in the grab and
// every steady pixel is within AnchorReach of the template's. Most windows a probe finds fail
// here, so it is asked first, inlined.
[[gnu::always_inline]] inline bool anchored(const PreparedTemplate& icon, const GrabView& grab,
                                            int x, int y) {
    return x + icon.left >= 0 && y + icon.top >= 0 && x + icon.right < grab.width &&
           y + icon.bottom < grab.height &&
           // Indexed from the grab's first pixel: the window's origin may lie outside the grab.
           pixelsInRanges(grab.bits, qsizetype(y) * grab.stride + x, grab.stride, icon.anchors());
}

// The difference of an anchored window at (x, y) from `icon` when it matches with at most
// `cap`.
std::optional<std::int64_t> anchoredDifference(const PreparedTemplate& icon, const GrabView& grab,
                                               int x, int y, std::int64_t cap) {
    const auto at = [&](const PreparedPixel& p) {
        return grab.bits[qsizetype(y + p.j) * grab.stride + x + p.i] & ColourMask;
    };
    std::int64_t sum = 0;
    std::int64_t stroke = 0; // the weight of the pixels over StrokeKnee besides their square
    int strokePixels = 0;
    std::array<int, 3> shift{}; // the icon pixels' signed difference, summed per channel
    const size_t count = icon.pixels.size();
    // Four pixels at a time: how far each lies outside its range at once, then the rest one
    // by one. Past the last pixel the group is made up of the last one, left uncounted.
    for (size_t k = 0; k < count; k += 4) {
        const size_t in = std::min<size_t>(4, count - k);
        std::uint32_t w[4], low[4], high[4];
        for (size_t q = 0; q < 4; ++q) {
            const PreparedPixel& p = icon.pixels[k + std::min(q, in - 1)];
            w[q] = at(p);
            low[q] = p.low;
            high[q] = p.high;
        }
        int outside[4];
        outsideRanges4(w, low, high, outside);
        for (size_t q = 0; q < in; ++q) {
            const PreparedPixel& p = icon.pixels[k + q];
            std::int64_t excess = outside[q];
            if (p.role == PixelRole::Light) {
                excess = darkness(w[q]) + std::min<std::int64_t>(outside[q], LightCap);
            } else if (p.role == PixelRole::Icon) {
                for (int c = 0; c < 3; ++c)
                    shift[size_t(c)] += channel(w[q], c) - channel(p.colour, c);
            }
            sum += excess * excess;
            if (excess > StrokeKnee) {
                stroke += StrokeWeight * (excess - StrokeKnee) * (excess - StrokeKnee);
                ++strokePixels;
            }
        }
        // Neither sum grows smaller: once over the cap, the window does not match.
        if ((k & 7) == 4 && sum + (strokePixels >= StrokePixels ? stroke : 0) > cap)
            return std::nullopt;
    }
    if (strokePixels >= StrokePixels)
        sum += stroke;
    if (sum > cap)
        return std::nullopt;
    for (const int total : shift)
        if (std::abs(total) > ColourShift * icon.iconPixels)
            return std::nullopt;
    return sum;
}

} // namespace

std::optional<std::int64_t> tolerantDifference(const PreparedTemplate& icon, const GrabView& grab,
                                               int x, int y, std::int64_t cap) {
    if (!anchored(icon, grab, x, y))
        return std::nullopt;
    return anchoredDifference(icon, grab, x, y, cap);
}

std::optional<std::int64_t> tolerantDifference(const PreparedTemplate& icon, const QImage& grab,
                                               int x, int y, std::int64_t cap) {
    return tolerantDifference(icon, GrabView::of(grab), x, y, cap);
}

std::optional<std::int64_t> wholeIconDifference(const PreparedTemplate& whole, int ratio,
                                                const GrabView& grab, int x, int y,
                                                std::int64_t cap) {
    constexpr int Side = TemplateSide;
    if (ratio < 1)
        return std::nullopt;
    const int left = x - wholeIconOffset(ratio), top = y - wholeIconOffset(ratio);
    // Only the pixels the whole template compares are shrunk; a block not wholly in the grab
    // takes the template's own colour, so that it neither adds to the difference nor moves
    // the colour.
    std::array<std::uint32_t, size_t(Side) * Side> shrunk{};
    const auto shrink = [&](const PreparedPixel& p) {
        const int blockLeft = left + p.i * ratio, blockTop = top + p.j * ratio;
        const bool inside = blockLeft >= 0 && blockTop >= 0 && blockLeft + ratio <= grab.width &&
                            blockTop + ratio <= grab.height;
        const std::uint32_t colour =
            inside ? blockMean(grab.bits + qsizetype(blockTop) * grab.stride + blockLeft,
                               grab.stride, ratio)
                   : p.colour;
        shrunk[size_t(p.j) * Side + size_t(p.i)] = colour; // rows of 16 pixels
        return colour;
    };
    // The steady pixels first: most windows of a flat middle (a street beside a plain marker's
    // colour) fail there, before the rest is shrunk.
    for (const int k : whole.steady) {
        const PreparedPixel& p = whole.pixels[size_t(k)];
        if (!withinReach(shrink(p), p.colour, AnchorReach))
            return std::nullopt;
    }
    for (const PreparedPixel& p : whole.pixels)
        shrink(p);
    return tolerantDifference(whole, GrabView{shrunk.data(), Side, Side, Side}, 0, 0, cap);
}

std::optional<std::int64_t> slotDifference(const PreparedTemplate& middle,
                                           const PreparedTemplate* whole, int ratio,
                                           bool coreIsEqual, const GrabView& grab, int x, int y) {
    if (!anchored(middle, grab, x, y))
        return std::nullopt;
    const std::int64_t limit = coreIsEqual ? EqualCoreLimit * middle.limit : middle.limit;
    const std::optional<std::int64_t> difference = anchoredDifference(middle, grab, x, y, limit);
    if (!difference || !whole)
        return difference;
    const std::optional<std::int64_t> wholeDifference =
        wholeIconDifference(*whole, ratio, grab, x, y, whole->limit);
    if (!wholeDifference)
        return std::nullopt;
    return *difference + *wholeDifference;
}
