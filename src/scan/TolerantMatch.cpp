#include "scan/TolerantMatch.h"

#include "settings/SettingValues.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int Side = 16;
constexpr std::uint32_t ColourMask = 0x00FFFFFFu;
constexpr std::uint32_t White = 0x00FFFFFFu;
// The middle block, always the icon's, and the point the user picked at its centre.
constexpr int MiddleFirst = 4;
constexpr int MiddleLast = 10;
constexpr int PointedFirst = 5;
constexpr int PointedLast = 9;

int colourDistance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (const int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        sum += d < 0 ? -d : d;
    }
    return sum;
}

// How far a grab pixel is darker than the light ground: three times its lightness's deficit
// from LightFloor, in the units of a difference over the three channels.
std::int64_t darkness(std::uint32_t colour) {
    const int red = int((colour >> 16) & 0xFF), green = int((colour >> 8) & 0xFF),
              blue = int(colour & 0xFF);
    const int lightness = (30 * red + 59 * green + 11 * blue) / 100;
    return lightness < LightFloor ? 3 * (LightFloor - lightness) : 0;
}

// Whether a colour is light enough to be the map's: web maps draw their ground, water, parks
// and streets in light colours, and markers stand out from them.
bool mapLike(std::uint32_t colour) {
    const int red = int((colour >> 16) & 0xFF), green = int((colour >> 8) & 0xFF),
              blue = int(colour & 0xFF);
    return 30 * red + 59 * green + 11 * blue >= 100 * MapLightness;
}

// Whether a colour is pale: its channels lie within PaleSpread of each other.
bool pale(std::uint32_t colour) {
    const int red = int((colour >> 16) & 0xFF), green = int((colour >> 8) & 0xFF),
              blue = int(colour & 0xFF);
    return std::max({red, green, blue}) - std::min({red, green, blue}) <= PaleSpread;
}

bool nearAny(std::uint32_t colour, const std::vector<std::uint32_t>& colours) {
    return std::any_of(colours.begin(), colours.end(), [&](std::uint32_t other) {
        return colourDistance(colour, other) <= MaskDistance;
    });
}

// Index of template pixel (i, j) in a 16 x 16 table, columns outer.
size_t cell(int i, int j) {
    return size_t(i) * Side + size_t(j);
}

bool hasCore(const QImage& icon, int margin) {
    const int first = margin, last = Side - margin;
    return first >= 0 && first <= last && icon.width() > last && icon.height() > last;
}

// The template's pixel, or white where the template has none.
std::uint32_t pixelOf(const QImage& icon, int i, int j) {
    return i < icon.width() && j < icon.height() ? icon.pixel(i, j) & ColourMask : White;
}

// The side of the square the template was cut as: 15 when its last column and row are white
// (the loupe's pick), else 16.
int squareSide(const QImage& icon) {
    for (int k = 0; k < Side; ++k)
        if (pixelOf(icon, Side - 1, k) != White || pixelOf(icon, k, Side - 1) != White)
            return Side;
    return Side - 1;
}

// Each colour's difference from the mean colour of `colours` (summed over the channels),
// times their number, so that it stays a whole number.
std::vector<std::int64_t> scaledDifferences(const std::vector<std::uint32_t>& colours) {
    std::array<std::int64_t, 3> sums{};
    for (const std::uint32_t c : colours)
        for (int k = 0; k < 3; ++k)
            sums[size_t(k)] += (c >> (8 * k)) & 0xFF;
    const auto n = std::int64_t(colours.size());
    std::vector<std::int64_t> differences;
    for (const std::uint32_t c : colours) {
        std::int64_t d = 0;
        for (int k = 0; k < 3; ++k) {
            const std::int64_t channel = n * std::int64_t((c >> (8 * k)) & 0xFF) - sums[size_t(k)];
            d += channel < 0 ? -channel : channel;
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
        // Beside the light ground the pixel may be a blend with any light colour, half way.
        const int low = fringe ? std::min({lo, value, LightChannel}) : lo;
        const int high = fringe ? 255 : hi;
        spread.low |= std::uint32_t(value - (value - low) / 2) << shift;
        spread.high |= std::uint32_t(value + (high - value) / 2) << shift;
        spread.variation = std::max({spread.variation, value - lo, hi - value});
    }
    return spread;
}

// The colours of the square's compared pixels (every role but None and Ink), columns outer.
std::vector<std::uint32_t> squareColours(const QImage& icon, const std::vector<PixelRole>& roles) {
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < Side; ++i)
        for (int j = 0; j < Side; ++j)
            if (roles[cell(i, j)] != PixelRole::None && roles[cell(i, j)] != PixelRole::Ink)
                colours.push_back(pixelOf(icon, i, j));
    return colours;
}

// The mean colour of the `ratio` x `ratio` block of 32-bit pixels from `first`, rows `stride`
// pixels apart, each channel rounded to the nearest (halves up).
std::uint32_t blockMean(const std::uint32_t* first, qsizetype stride, int ratio) {
    std::array<int, 3> sums{};
    for (int b = 0; b < ratio; ++b)
        for (int a = 0; a < ratio; ++a)
            for (int k = 0; k < 3; ++k)
                sums[size_t(k)] += int((first[b * stride + a] >> (8 * k)) & 0xFF);
    const int count = ratio * ratio;
    std::uint32_t mean = 0;
    for (int k = 0; k < 3; ++k)
        mean |= std::uint32_t((sums[size_t(k)] + count / 2) / count) << (8 * k);
    return mean;
}

} // namespace

std::optional<std::vector<PixelRole>> pixelRoles(const QImage& icon, int margin, IconCut cut) {
    if (!hasCore(icon, margin))
        return std::nullopt;
    // A whole icon is shrunk from a full square; only the loupe's pick leaves a white rim.
    const int side =
        std::min({cut == IconCut::Whole ? Side : squareSide(icon), icon.width(), icon.height()});
    // The colours right where the user pointed.
    std::vector<std::uint32_t> middle;
    for (int i = PointedFirst; i <= PointedLast; ++i)
        for (int j = PointedFirst; j <= PointedLast; ++j)
            middle.push_back(pixelOf(icon, i, j));
    const auto inMiddle = [&](int i, int j) {
        return i >= MiddleFirst && i <= MiddleLast && j >= MiddleFirst && j <= MiddleLast;
    };
    std::vector<PixelRole> roles(size_t(Side) * Side, PixelRole::None);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            roles[cell(i, j)] = PixelRole::Icon;
    // Spreads `ground` (a role) from the edge pixels that `takes` takes through the pixels it
    // takes whose colour is near a seed's; returns what it spread over.
    const auto onEdge = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < side && j < side &&
               (i == 0 || j == 0 || i == side - 1 || j == side - 1);
    };
    // Whether an edge pixel's neighbour along the edge is taken too.
    const auto edgeNeighbourTaken = [&](int i, int j, const auto& takes) {
        for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (onEdge(i + di, j + dj) && takes(i + di, j + dj))
                return true;
        return false;
    };
    // With `wide`, a seed needs a neighbour along the edge that is taken too: a single light
    // pixel in a dark edge is a blend at the icon's border, not the map.
    const auto spread = [&](PixelRole ground, bool wide, const auto& takes) {
        std::vector<std::pair<int, int>> todo, reached;
        std::vector<std::uint32_t> seeds;
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                if (onEdge(i, j) && roles[cell(i, j)] == PixelRole::Icon && takes(i, j) &&
                    (!wide || edgeNeighbourTaken(i, j, takes))) {
                    roles[cell(i, j)] = ground;
                    seeds.push_back(pixelOf(icon, i, j));
                    todo.emplace_back(i, j);
                }
        while (!todo.empty()) {
            const auto [i, j] = todo.back();
            todo.pop_back();
            reached.emplace_back(i, j);
            for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int a = i + di, b = j + dj;
                if (a < 0 || b < 0 || a >= side || b >= side ||
                    roles[cell(a, b)] != PixelRole::Icon || !takes(a, b) ||
                    !nearAny(pixelOf(icon, a, b), seeds))
                    continue;
                roles[cell(a, b)] = ground;
                todo.emplace_back(a, b);
            }
        }
        return reached;
    };
    // Whether `found` lies on all four sides of the point the user picked, straight up, down,
    // left and right: then it surrounds that point, and is the icon's.
    const int centre = (PointedFirst + PointedLast) / 2;
    const auto surrounds = [&](const std::vector<std::pair<int, int>>& found) {
        std::vector<bool> isFound(size_t(Side) * Side, false);
        for (const auto& [i, j] : found)
            isFound[cell(i, j)] = true;
        bool all = true;
        for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            bool met = false;
            for (int i = centre, j = centre; i >= 0 && j >= 0 && i < side && j < side;
                 i += di, j += dj)
                met = met || isFound[cell(i, j)];
            all = all && met;
        }
        return all;
    };
    const auto giveBack = [&](const std::vector<std::pair<int, int>>& found) {
        for (const auto& [i, j] : found)
            roles[cell(i, j)] = PixelRole::Icon;
    };
    // The map's ground, water and parks are pale.
    spread(PixelRole::Light, true, [&](int i, int j) {
        const std::uint32_t c = pixelOf(icon, i, j);
        return !inMiddle(i, j) && mapLike(c) && pale(c);
    });
    // A strong light colour unlike where the user pointed may be a road, unless it surrounds
    // that point: the fill of an icon larger than the square. A whole square holds all of its
    // icon, so there it is the map's.
    const std::vector<std::pair<int, int>> strong =
        spread(PixelRole::Light, true, [&](int i, int j) {
            const std::uint32_t c = pixelOf(icon, i, j);
            return !inMiddle(i, j) && mapLike(c) && !pale(c) && !nearAny(c, middle);
        });
    if (cut == IconCut::Middle && surrounds(strong))
        giveBack(strong);
    // A dark grey unlike where the user pointed, cut by the square's edge, is the map's ink:
    // the letters of a street's label, a building's outline; unless it surrounds that point:
    // the icon's outline.
    const std::vector<std::pair<int, int>> ink = spread(PixelRole::Ink, false, [&](int i, int j) {
        const std::uint32_t c = pixelOf(icon, i, j);
        return !inMiddle(i, j) && !mapLike(c) && pale(c) && !nearAny(c, middle);
    });
    if (surrounds(ink))
        giveBack(ink);
    // A whole square's edge is the map just around the icon, where a label or another icon
    // may reach in: it is not compared.
    if (cut == IconCut::Whole)
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                if (i == 0 || j == 0 || i == side - 1 || j == side - 1)
                    roles[cell(i, j)] = PixelRole::None;
    // The square's edge is where a resampled icon's blends change the most.
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if ((i == 0 || j == 0 || i == side - 1 || j == side - 1) &&
                roles[cell(i, j)] == PixelRole::Icon)
                roles[cell(i, j)] = PixelRole::Fringe;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if (roles[cell(i, j)] == PixelRole::Icon)
                for (int di = -1; di <= 1; ++di)
                    for (int dj = -1; dj <= 1; ++dj) {
                        const int a = i + di, b = j + dj;
                        if (a >= 0 && b >= 0 && a < side && b < side &&
                            roles[cell(a, b)] == PixelRole::Light)
                            roles[cell(i, j)] = PixelRole::Fringe;
                    }
    return roles;
}

std::optional<TolerantIcon> tolerantIcon(const QImage& icon, int margin, int tolerance, IconCut cut,
                                         bool flatAllowed) {
    const std::optional<std::vector<PixelRole>> roles = pixelRoles(icon, margin, cut);
    if (!roles || tolerance < 1 || tolerance > MaxTolerance)
        return std::nullopt;
    const std::vector<std::uint32_t> colours = squareColours(icon, *roles);
    const bool flat = flatColours(colours);
    if (flat && !flatAllowed)
        return std::nullopt;
    TolerantIcon prepared;
    // A flat middle is held to the contrast of a square just not flat.
    prepared.contrast =
        flat ? std::max(squaredContrast(colours),
                        std::int64_t(MinContrast) * MinContrast * std::int64_t(colours.size()))
             : squaredContrast(colours);
    prepared.limit = prepared.contrast * tolerance * tolerance / std::int64_t(100 * 100);
    prepared.left = prepared.top = Side;
    prepared.right = prepared.bottom = -1;
    std::vector<int> variations; // of the icon's pixels in the core square; -1 for the others
    // The icon's own pixels first, which tell most, so that a window unlike it fails early.
    for (const PixelRole wanted : {PixelRole::Icon, PixelRole::Fringe, PixelRole::Light})
        for (int i = 0; i < Side; ++i)
            for (int j = 0; j < Side; ++j) {
                const PixelRole role = (*roles)[cell(i, j)];
                if (role != wanted)
                    continue;
                const PixelSpread spread = pixelSpread(icon, i, j, role == PixelRole::Fringe);
                prepared.pixels.push_back(
                    {i, j, role, pixelOf(icon, i, j), spread.low, spread.high});
                prepared.iconPixels += role == PixelRole::Icon ? 1 : 0;
                const bool inCore =
                    i >= margin && i <= Side - margin && j >= margin && j <= Side - margin;
                variations.push_back(inCore && role == PixelRole::Icon ? spread.variation : -1);
                prepared.left = std::min(prepared.left, i);
                prepared.right = std::max(prepared.right, i);
                prepared.top = std::min(prepared.top, j);
                prepared.bottom = std::max(prepared.bottom, j);
            }
    int steadiest = -1;
    for (const int v : variations)
        if (v >= 0 && (steadiest < 0 || v < steadiest))
            steadiest = v;
    if (steadiest < 0)
        return std::nullopt; // no pixel of the icon in the core square: nothing to probe
    const int allowed = std::max(SteadyVariation, steadiest);
    for (size_t k = 0; k < variations.size(); ++k)
        if (variations[k] >= 0 && variations[k] <= allowed)
            prepared.steady.push_back(int(k));
    return prepared;
}

bool flatTemplate(const QImage& icon, int margin) {
    const std::optional<std::vector<PixelRole>> roles = pixelRoles(icon, margin);
    if (!roles)
        return false;
    const std::vector<std::uint32_t> colours = squareColours(icon, *roles);
    return flatColours(colours);
}

std::optional<std::int64_t> tolerantDifference(const TolerantIcon& icon, const std::uint32_t* bits,
                                               qsizetype stride, int width, int height, int x,
                                               int y, std::int64_t cap) {
    if (x + icon.left < 0 || y + icon.top < 0 || x + icon.right >= width ||
        y + icon.bottom >= height)
        return std::nullopt;
    // Indexed from the grab's first pixel: the window's origin may lie outside the grab.
    const auto at = [&](const TolerantPixel& p) {
        return bits[qsizetype(y + p.j) * stride + x + p.i] & ColourMask;
    };
    for (const int k : icon.steady) {
        const TolerantPixel& p = icon.pixels[size_t(k)];
        if (!withinReach(at(p), p.colour, AnchorReach))
            return std::nullopt;
    }
    std::int64_t sum = 0;
    std::array<int, 3> shift{}; // the icon pixels' signed difference, summed per channel
    for (size_t k = 0; k < icon.pixels.size(); ++k) {
        const TolerantPixel& p = icon.pixels[k];
        const std::uint32_t w = at(p);
        const std::int64_t outside = outsideRange(w, p.low, p.high);
        std::int64_t excess = outside;
        if (p.role == PixelRole::Light) {
            excess = darkness(w) + std::min<std::int64_t>(outside, LightCap);
        } else if (p.role == PixelRole::Icon) {
            for (int c = 0; c < 3; ++c)
                shift[size_t(c)] += int((w >> (8 * c)) & 0xFF) - int((p.colour >> (8 * c)) & 0xFF);
        }
        sum += excess * excess;
        if ((k & 7) == 7 && sum > cap)
            return std::nullopt;
    }
    if (sum > cap)
        return std::nullopt;
    for (const int total : shift)
        if (std::abs(total) > ColourShift * icon.iconPixels)
            return std::nullopt;
    return sum;
}

std::optional<std::int64_t> tolerantDifference(const TolerantIcon& icon, const QImage& grab, int x,
                                               int y, std::int64_t cap) {
    return tolerantDifference(icon, reinterpret_cast<const std::uint32_t*>(grab.constBits()),
                              grab.bytesPerLine() / 4, grab.width(), grab.height(), x, y, cap);
}

QImage shrunkIcon(const QImage& whole, int ratio) {
    if (ratio < 1 || whole.width() != Side * ratio || whole.height() != Side * ratio)
        return {};
    const QImage source = whole.convertToFormat(QImage::Format_RGB32);
    const auto* bits = reinterpret_cast<const std::uint32_t*>(source.constBits());
    const qsizetype stride = source.bytesPerLine() / 4;
    QImage shrunk(Side, Side, QImage::Format_RGB32);
    for (int j = 0; j < Side; ++j) {
        auto* out = reinterpret_cast<std::uint32_t*>(shrunk.scanLine(j));
        for (int i = 0; i < Side; ++i)
            out[i] =
                0xFF000000u | blockMean(bits + qsizetype(j) * ratio * stride + qsizetype(i) * ratio,
                                        stride, ratio);
    }
    return shrunk;
}

std::optional<TolerantIcon> wholeTolerantIcon(const QImage& whole, int ratio, int margin,
                                              int tolerance) {
    if (ratio < 2)
        return std::nullopt;
    const QImage shrunk = shrunkIcon(whole, ratio);
    if (shrunk.isNull())
        return std::nullopt;
    return tolerantIcon(shrunk, margin, std::min(wholeTolerance(tolerance), MaxTolerance),
                        IconCut::Whole);
}

std::optional<TolerantIcon> middleOfWholeIcon(const QImage& icon, int margin, int tolerance) {
    return tolerantIcon(icon, margin, tolerance, IconCut::Middle, true);
}

bool matchedExactly(const QImage& icon, const QImage& whole, int margin) {
    if (!flatTemplate(icon, margin))
        return false;
    const int ratio = whole.width() / Side;
    return !wholeTolerantIcon(whole, ratio, margin, DefaultTolerance);
}

std::optional<std::int64_t> wholeIconDifference(const TolerantIcon& whole, int ratio,
                                                const std::uint32_t* bits, qsizetype stride,
                                                int width, int height, int x, int y,
                                                std::int64_t cap) {
    if (ratio < 1)
        return std::nullopt;
    const int left = x - wholeIconOffset(ratio), top = y - wholeIconOffset(ratio);
    // Only the pixels the whole template compares are shrunk; a block not wholly in the grab
    // takes the template's own colour, so that it neither adds to the difference nor moves
    // the colour.
    std::array<std::uint32_t, size_t(Side) * Side> shrunk{};
    const auto shrink = [&](const TolerantPixel& p) {
        const int blockLeft = left + p.i * ratio, blockTop = top + p.j * ratio;
        const bool inside = blockLeft >= 0 && blockTop >= 0 && blockLeft + ratio <= width &&
                            blockTop + ratio <= height;
        const std::uint32_t colour =
            inside ? blockMean(bits + qsizetype(blockTop) * stride + blockLeft, stride, ratio)
                   : p.colour;
        shrunk[cell(p.j, p.i)] = colour; // rows of 16 pixels
        return colour;
    };
    // The steady pixels first: most windows of a flat middle (a street beside a plain marker's
    // colour) fail there, before the rest is shrunk.
    for (const int k : whole.steady) {
        const TolerantPixel& p = whole.pixels[size_t(k)];
        if (!withinReach(shrink(p), p.colour, AnchorReach))
            return std::nullopt;
    }
    for (const TolerantPixel& p : whole.pixels)
        shrink(p);
    return tolerantDifference(whole, shrunk.data(), Side, Side, Side, 0, 0, cap);
}
