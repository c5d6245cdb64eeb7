// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/PreparedTemplate.h"

#include "scan/PixelColour.h"
#include "scan/ShrunkIcon.h"
#include "settings/SettingValues.h"

#include <algorithm>
#include <array>

namespace {

constexpr int Side = TemplateSide;

// Each colour's difference from the mean colour of `colours` (summed over the channels),
// times their number, so that it stays a whole number.
std::vector<std::int64_t> scaledDifferences(const std::vector<std::uint32_t>& colours) {
    std::array<std::int64_t, 3> sums{};
    for (const std::uint32_t c : colours)
        for (int k = 0; k < 3; ++k)
            sums[size_t(k)] += channel(c, k);
    const auto n = std::int64_t(colours.size());
    std::vector<std::int64_t> differences;
    for (const std::uint32_t c : colours) {
        std::int64_t d = 0;
        for (int k = 0; k < 3; ++k) {
            const std::int64_t value = n * std::int64_t(channel(c, k)) - sums[size_t(k)];
            d += value < 0 ? -value : value;
        }
        differences.push_back(d);
    }
    return differences;
}

// The sum over `colours` of each one's difference from their mean colour, times their number.
std::int64_t scaledContrast(const std::vector<std::uint32_t>& colours) {
    std::int64_t contrast = 0;
    for (const std::int64_t d : scaledDifferences(colours))
        contrast += d;
    return contrast;
}

// The sum over `colours` of the square of each one's difference from their mean colour.
std::int64_t squaredContrast(const std::vector<std::uint32_t>& colours) {
    const auto n = std::int64_t(colours.size());
    std::int64_t contrast = 0;
    for (const std::int64_t d : scaledDifferences(colours))
        contrast += d * d / (n * n);
    return contrast;
}

bool flatColours(const std::vector<std::uint32_t>& colours) {
    const auto n = std::int64_t(colours.size());
    return n == 0 || scaledContrast(colours) < std::int64_t(MinContrast) * n * n;
}

// The colours of the square's compared pixels (every role but None and Ink), columns outer.
std::vector<std::uint32_t> squareColours(const QImage& icon, const std::vector<PixelRole>& roles) {
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < Side; ++i)
        for (int j = 0; j < Side; ++j)
            if (roles[roleIndex(i, j)] != PixelRole::None &&
                roles[roleIndex(i, j)] != PixelRole::Ink)
                colours.push_back(templatePixel(icon, i, j));
    return colours;
}

// What the match needs of pixel (i, j) and its neighbours inside the template.
struct PixelSpread {
    std::uint32_t low = 0, high = 0; // per channel from its value half way towards its
                                     // neighbours' lowest and highest, rounded towards its own
    int variation = 0;               // the largest channel difference from a neighbour
};

PixelSpread pixelSpread(const QImage& icon, int i, int j, bool fringe) {
    const std::uint32_t own = icon.pixel(i, j) & ColourMask;
    std::array<int, 3> lowest{}, highest{};
    for (int k = 0; k < 3; ++k)
        lowest[size_t(k)] = highest[size_t(k)] = channel(own, k);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            const int x = i + di, y = j + dj;
            if (x < 0 || y < 0 || x >= icon.width() || y >= icon.height())
                continue;
            const std::uint32_t other = icon.pixel(x, y);
            for (int k = 0; k < 3; ++k) {
                lowest[size_t(k)] = std::min(lowest[size_t(k)], channel(other, k));
                highest[size_t(k)] = std::max(highest[size_t(k)], channel(other, k));
            }
        }
    PixelSpread spread;
    for (int k = 0; k < 3; ++k) {
        const int value = channel(own, k);
        const int lo = lowest[size_t(k)], hi = highest[size_t(k)];
        // Beside the light ground the pixel may be a blend with any light colour, half way.
        const int low = fringe ? std::min({lo, value, LightChannel}) : lo;
        const int high = fringe ? 255 : hi;
        spread.low |= std::uint32_t(value - (value - low) / 2) << (8 * k);
        spread.high |= std::uint32_t(value + (high - value) / 2) << (8 * k);
        spread.variation = std::max({spread.variation, value - lo, hi - value});
    }
    return spread;
}

// Fills in the square's pixels, their bounds and count of Icon pixels; returns each pixel's
// variation when it is an Icon pixel of the core square, else -1. The icon's own pixels come
// first, which tell most, so that a window unlike it fails early.
std::vector<int> addPixels(PreparedTemplate& prepared, const QImage& icon,
                           const std::vector<PixelRole>& roles, int margin) {
    prepared.left = prepared.top = Side;
    prepared.right = prepared.bottom = -1;
    std::vector<int> variations;
    for (const PixelRole wanted : {PixelRole::Icon, PixelRole::Fringe, PixelRole::Light})
        for (int i = 0; i < Side; ++i)
            for (int j = 0; j < Side; ++j) {
                const PixelRole role = roles[roleIndex(i, j)];
                if (role != wanted)
                    continue;
                const PixelSpread spread = pixelSpread(icon, i, j, role == PixelRole::Fringe);
                prepared.pixels.push_back(
                    {i, j, role, templatePixel(icon, i, j), spread.low, spread.high});
                prepared.iconPixels += role == PixelRole::Icon ? 1 : 0;
                const bool inCore =
                    i >= margin && i <= Side - margin && j >= margin && j <= Side - margin;
                variations.push_back(inCore && role == PixelRole::Icon ? spread.variation : -1);
                prepared.left = std::min(prepared.left, i);
                prepared.right = std::max(prepared.right, i);
                prepared.top = std::min(prepared.top, j);
                prepared.bottom = std::max(prepared.bottom, j);
            }
    return variations;
}

// The indices of the steady pixels, given each pixel's variation (-1 for those that cannot be
// steady); empty when there are none.
std::vector<int> steadyPixels(const std::vector<int>& variations) {
    int steadiest = -1;
    for (const int v : variations)
        if (v >= 0 && (steadiest < 0 || v < steadiest))
            steadiest = v;
    std::vector<int> steady;
    if (steadiest < 0)
        return steady;
    const int allowed = std::max(SteadyVariation, steadiest);
    for (size_t k = 0; k < variations.size(); ++k)
        if (variations[k] >= 0 && variations[k] <= allowed)
            steady.push_back(int(k));
    return steady;
}

// The steady pixels as the anchors pixelsInRanges tests; a pixel tested twice changes
// nothing, so the first one makes up the last four.
void addAnchors(PreparedTemplate& prepared) {
    const size_t count = (prepared.steady.size() + 3) / 4 * 4;
    for (size_t a = 0; a < count; ++a) {
        const size_t k = a < prepared.steady.size() ? a : 0;
        const PreparedPixel& p = prepared.pixels[size_t(prepared.steady[k])];
        prepared.anchorColumns.push_back(p.i);
        prepared.anchorRows.push_back(p.j);
        prepared.anchorLows.push_back(reachBound(p.colour, AnchorReach, false));
        prepared.anchorSpans.push_back(reachBound(p.colour, AnchorReach, true));
    }
}

} // namespace

std::optional<PreparedTemplate> prepareTemplate(const QImage& icon, int margin, int tolerance,
                                                IconCut cut, bool flatAllowed) {
    const std::optional<std::vector<PixelRole>> roles = pixelRoles(icon, margin, cut);
    if (!roles || tolerance < 1 || tolerance > MaxTolerance)
        return std::nullopt;
    const std::vector<std::uint32_t> colours = squareColours(icon, *roles);
    const bool flat = flatColours(colours);
    if (flat && !flatAllowed)
        return std::nullopt;
    PreparedTemplate prepared;
    // A flat middle is held to the contrast of a square just not flat.
    prepared.contrast =
        flat ? std::max(squaredContrast(colours),
                        std::int64_t(MinContrast) * MinContrast * std::int64_t(colours.size()))
             : squaredContrast(colours);
    prepared.limit = prepared.contrast * tolerance * tolerance / std::int64_t(100 * 100);
    prepared.steady = steadyPixels(addPixels(prepared, icon, *roles, margin));
    if (prepared.steady.empty())
        return std::nullopt; // no pixel of the icon in the core square: nothing to probe
    addAnchors(prepared);
    return prepared;
}

bool flatTemplate(const QImage& icon, int margin) {
    const std::optional<std::vector<PixelRole>> roles = pixelRoles(icon, margin);
    return roles && flatColours(squareColours(icon, *roles));
}

std::optional<PreparedTemplate> prepareWholeIcon(const QImage& whole, int ratio, int margin,
                                                 int tolerance) {
    if (ratio < 2)
        return std::nullopt;
    const QImage shrunk = shrunkIcon(whole, ratio);
    if (shrunk.isNull())
        return std::nullopt;
    return prepareTemplate(shrunk, margin, std::min(wholeTolerance(tolerance), MaxTolerance),
                           IconCut::Whole);
}

std::optional<PreparedTemplate> middleOfWholeIcon(const QImage& icon, int margin, int tolerance) {
    return prepareTemplate(icon, margin, tolerance, IconCut::Middle, true);
}

bool matchedExactly(const QImage& icon, const QImage& whole, int margin) {
    if (!flatTemplate(icon, margin))
        return false;
    const int ratio = whole.width() / Side;
    return !prepareWholeIcon(whole, ratio, margin, DefaultTolerance);
}
