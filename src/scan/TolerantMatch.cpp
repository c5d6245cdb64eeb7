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

// The largest channel difference between pixel (i, j) of `icon` and its neighbours inside
// the template.
int variation(const QImage& icon, int i, int j) {
    const std::uint32_t centre = icon.pixel(i, j) & 0x00FFFFFFu;
    int most = 0;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
            const int x = i + di, y = j + dj;
            if ((di == 0 && dj == 0) || x < 0 || y < 0 || x >= icon.width() || y >= icon.height())
                continue;
            const std::uint32_t other = icon.pixel(x, y) & 0x00FFFFFFu;
            for (int k = 0; k < 3; ++k) {
                const int d = int((centre >> (8 * k)) & 0xFF) - int((other >> (8 * k)) & 0xFF);
                most = std::max(most, d < 0 ? -d : d);
            }
        }
    return most;
}

// The range of pixel (i, j): per channel from its value half way towards its neighbours'
// lowest and highest (inside the template), rounded towards its own value.
std::pair<std::uint32_t, std::uint32_t> pixelRange(const QImage& icon, int i, int j) {
    const std::uint32_t own = icon.pixel(i, j) & 0x00FFFFFFu;
    std::uint32_t low = 0, high = 0;
    for (int k = 0; k < 3; ++k) {
        const int shift = 8 * k;
        const int value = int((own >> shift) & 0xFF);
        int lowest = value, highest = value;
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                const int x = i + di, y = j + dj;
                if (x < 0 || y < 0 || x >= icon.width() || y >= icon.height())
                    continue;
                const int v = int((icon.pixel(x, y) >> shift) & 0xFF);
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        low |= std::uint32_t(value - (value - lowest) / 2) << shift;
        high |= std::uint32_t(value + (highest - value) / 2) << shift;
    }
    return {low, high};
}

} // namespace

std::optional<TolerantCore> tolerantCore(const QImage& icon, int margin, int tolerance) {
    std::optional<std::vector<std::uint32_t>> colours = coreColours(icon, margin);
    if (!colours || flatCore(*colours) || tolerance < 1 || tolerance > MaxTolerance)
        return std::nullopt;
    TolerantCore core;
    const auto n = std::int64_t(colours->size());
    core.limit = scaledContrast(*colours) * tolerance / (100 * n);
    core.colours = std::move(*colours);
    const int first = margin, last = Side - margin;
    std::vector<int> variations;
    for (int i = first; i <= last; ++i)
        for (int j = first; j <= last; ++j) {
            variations.push_back(variation(icon, i, j));
            const auto [low, high] = pixelRange(icon, i, j);
            core.low.push_back(low);
            core.high.push_back(high);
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
