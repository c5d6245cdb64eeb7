#include "scan/TolerantMatch.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int Side = 16;

// The core's colours in comparison order; nothing when the core does not fit the template.
std::optional<std::vector<std::uint32_t>> coreColours(const QImage& icon, int margin) {
    const int first = margin, last = Side - margin;
    if (first < 0 || first > last || icon.width() <= last || icon.height() <= last)
        return std::nullopt;
    std::vector<std::uint32_t> colours;
    for (int i = first; i <= last; ++i)
        for (int j = first; j <= last; ++j)
            colours.push_back(icon.pixel(i, j) & 0x00FFFFFFu);
    return colours;
}

// The sum over the core of each pixel's difference from the core's mean colour, times the
// number of pixels (so that it stays a whole number).
std::int64_t scaledContrast(const std::vector<std::uint32_t>& colours) {
    const auto n = std::int64_t(colours.size());
    std::array<std::int64_t, 3> sums{};
    for (const std::uint32_t c : colours)
        for (int k = 0; k < 3; ++k)
            sums[size_t(k)] += (c >> (8 * k)) & 0xFF;
    std::int64_t contrast = 0;
    for (const std::uint32_t c : colours)
        for (int k = 0; k < 3; ++k) {
            const std::int64_t d = n * std::int64_t((c >> (8 * k)) & 0xFF) - sums[size_t(k)];
            contrast += d < 0 ? -d : d;
        }
    return contrast;
}

bool flatCore(const std::vector<std::uint32_t>& colours) {
    const auto n = std::int64_t(colours.size());
    return scaledContrast(colours) < std::int64_t(MinContrast) * n * n;
}

// What the core needs of pixel (i, j) and its neighbours inside the template.
struct PixelSpread {
    std::uint32_t low = 0, high = 0; // per channel from its value half way towards its
                                     // neighbours' lowest and highest, rounded towards its own
    int variation = 0;               // the largest channel difference from a neighbour
};

PixelSpread pixelSpread(const QImage& icon, int i, int j) {
    const std::uint32_t own = icon.pixel(i, j) & 0x00FFFFFFu;
    std::array<int, 3> lowest{}, highest{};
    for (int k = 0; k < 3; ++k)
        lowest[size_t(k)] = highest[size_t(k)] = int((own >> (8 * k)) & 0xFF);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            const int x = i + di, y = j + dj;
            if (x < 0 || y < 0 || x >= icon.width() || y >= icon.height())
                continue;
            const std::uint32_t other = icon.pixel(x, y);
            for (int k = 0; k < 3; ++k) {
                const int v = int((other >> (8 * k)) & 0xFF);
                lowest[size_t(k)] = std::min(lowest[size_t(k)], v);
                highest[size_t(k)] = std::max(highest[size_t(k)], v);
            }
        }
    PixelSpread spread;
    for (int k = 0; k < 3; ++k) {
        const int shift = 8 * k;
        const int value = int((own >> shift) & 0xFF);
        const int lo = lowest[size_t(k)], hi = highest[size_t(k)];
        spread.low |= std::uint32_t(value - (value - lo) / 2) << shift;
        spread.high |= std::uint32_t(value + (hi - value) / 2) << shift;
        spread.variation = std::max({spread.variation, value - lo, hi - value});
    }
    return spread;
}

} // namespace

std::optional<TolerantCore> tolerantCore(const QImage& icon, int margin, int tolerance) {
    std::optional<std::vector<std::uint32_t>> colours = coreColours(icon, margin);
    if (!colours || flatCore(*colours) || tolerance < 1 || tolerance > MaxTolerance)
        return std::nullopt;
    TolerantCore core;
    const auto n = std::int64_t(colours->size());
    core.contrast = scaledContrast(*colours) / n;
    core.limit = scaledContrast(*colours) * tolerance / (100 * n);
    core.colours = std::move(*colours);
    const int first = margin, last = Side - margin;
    std::vector<int> variations;
    for (int i = first; i <= last; ++i)
        for (int j = first; j <= last; ++j) {
            const PixelSpread spread = pixelSpread(icon, i, j);
            variations.push_back(spread.variation);
            core.low.push_back(spread.low);
            core.high.push_back(spread.high);
        }
    const int steadiest = *std::min_element(variations.begin(), variations.end());
    const int allowed = std::max(SteadyVariation, steadiest);
    for (size_t k = 0; k < variations.size(); ++k)
        if (variations[k] <= allowed)
            core.steady.push_back(int(k));
    return core;
}

bool flatTemplate(const QImage& icon, int margin) {
    const std::optional<std::vector<std::uint32_t>> colours = coreColours(icon, margin);
    return colours && flatCore(*colours);
}

std::optional<std::int64_t> tolerantDifference(const TolerantCore& core, const std::uint32_t* bits,
                                               qsizetype stride, int x, int y, std::int64_t cap) {
    // The core is square: its side from the number of its pixels.
    int side = 0;
    while (size_t((side + 1) * (side + 1)) <= core.colours.size())
        ++side;
    const auto at = [&](int k) {
        return bits[qsizetype(y + k % side) * stride + x + k / side] & 0x00FFFFFFu;
    };
    for (const int k : core.steady)
        if (!withinReach(at(k), core.colours[size_t(k)], AnchorReach))
            return std::nullopt;
    std::int64_t sum = 0;
    for (int k = 0; k < side * side; ++k) {
        sum += outsideRange(at(k), core.low[size_t(k)], core.high[size_t(k)]);
        if (k % side == side - 1 && sum > cap)
            return std::nullopt;
    }
    return sum;
}
