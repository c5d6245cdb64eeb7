#pragma once

#include "templates/PickLoupe.h"

#include <cstdint>
#include <optional>
#include <QImage>
#include <vector>

// The tolerant match: a window of the grab counts as a template's icon when the icon's own
// pixels differ only a little from the template's, as a browser's resampling makes them (a
// marker drawn at a fractional position, or scaled with smoothing). No library offers this
// contract with the exact scan's rules around it (the scan reading the grab as taken, one hit
// per icon, the probe pass), so it is written out here; it stays cheap enough to test every
// position of a full screen.
//
// The template's pixels and their roles. A template is cut around an icon, so the square's
// edge often shows the map around it. Web maps draw their ground, water, parks and streets in
// light colours (a lightness 0.30 red + 0.59 green + 0.11 blue of MapLightness or more), most
// of them pale (channels within PaleSpread of each other), and markers stand out from them.
// The middle block (pixels 4 to 10 on both axes) is always the icon's; the user pointed at its
// centre (pixels 5 to 9). Light ground spreads from the square's edge, from side to side:
//  - through pale light pixels within MaskDistance of a pale light edge pixel's colour;
//  - then through strong light ones (a yellow road) within MaskDistance of such an edge pixel
//    and further than that from every colour where the user pointed, unless they lie straight
//    up, down, left and right of that point: then they surround it, the fill of an icon
//    larger than the square, and stay the icon's.
// Then the map's ink: dark pale pixels (a lightness under MapLightness, pale) further than
// MaskDistance from every colour where the user pointed spread from the square's edge through
// such pixels within MaskDistance of an edge pixel's colour (the letters of a street's label or
// a grey building cut by the square), unless they surround the point as above: the icon's own
// outline. Ink is not compared (nor counted in the contrast below): another marker of the kind
// has other ground there.
// Light ground may be the map or a light border of the icon: a matching window must be light
// there (lightness LightFloor or more); its colour counts, but only up to LightCap. Every other
// pixel is the icon's own (Icon) and is compared in colour. Those beside the light ground and
// on the square's edge (Fringe: a blend of icon and ground, or the rim a resampling changes
// most) may also blend with any light colour. A pick's last column and row, all white (the
// loupe cuts 15 x 15), are not part of the square (None).
//
// Comparing. An icon drawn up to half a pixel off, or scaled with smoothing, mixes each pixel
// with its neighbours, so a pixel's range is, channel by channel, from its own value up to half
// way to the lowest and the highest of its eight neighbours in the template (rounded towards
// its own); for a Fringe pixel half way to 255 and to LightChannel (or its neighbours' lowest,
// where lower). With
//   outside(p, w) = the sum over the channels of how far w lies outside p's range,
//   excess(p, w)  = outside(p, w), or for light ground min(outside(p, w), LightCap) plus three
//                   times how far w's lightness lies below LightFloor,
//   contrast      = the sum over the square of the square of each pixel's difference (summed
//                   over the channels) from the square's mean colour,
// a window at (x, y) matches when all of its square lies in the grab and all three hold:
//  - every steady pixel is within AnchorReach of the template's in each colour channel. The
//    steady pixels are the Icon pixels of the core square (pixels `margin` to 16 - `margin`)
//    none of whose eight neighbours differs from it by more than SteadyVariation in any
//    channel (or, where none is that steady, those that vary as little as the least varying
//    one): flat patches of the icon, which a shift by part of a pixel leaves nearly as they
//    are;
//  - its difference, the sum over the square of excess squared, is at most `tolerance`
//    percent squared of the contrast (rounded down): the root mean square of the excess at
//    most `tolerance` percent of the template's. Squaring weighs a few large differences
//    (another glyph) over many small ones (resampling);
//  - the Icon pixels' colour has not moved as a whole: per channel, the sum of the window's
//    value minus the template's over them is at most ColourShift times their number either
//    way. Another kind of the same shape in a nearby colour moves every pixel alike, where a
//    resampling moves them both ways.
// A template whose square has a contrast under MinContrast per pixel (a flat colour) would
// match every patch of that colour: it is not matched tolerantly (the exact match serves),
// unless it comes with a whole icon (below) that is not flat.
//
// The whole icon. At a map pixel ratio N of 2 or more the browser draws an icon 16 N pixels
// wide, and the 16 x 16 template covers only its middle: another kind that differs from it in
// its outline, its border or a colour shift too small for ColourShift there passes for it.
// Teaching then also cuts the whole icon, the 16 N x 16 N square whose middle is the
// template's square (wholeIconSquare in PickLoupe.h), and a tolerant match must also pass
// for it. It is compared at the page's own pixels: shrunk to 16 x 16 (each pixel the mean of
// an N x N block, rounded; shrunkIcon), with the rules above (a Whole cut: light ground in a
// whole square is always the map's, since the square holds all of the icon, and its edge,
// the map just around the icon where a label or another icon may reach in, is None), at
// wholeTolerance(tolerance). A match's difference is then the sum of the two, so that of the
// windows in a large plain marker whose middles are all alike the whole icon picks the one. Where a
// window's whole square leaves the grab (an icon cut by the view's edge), the shrunk pixels whose
// block does not lie wholly in the grab count as equal to the template's.

constexpr int MaxTolerance = 100;
constexpr int AnchorReach = 40;
constexpr int SteadyVariation = 16;
constexpr int MinContrast = 8;
constexpr int MaskDistance = 40;
constexpr int PaleSpread = 60;
constexpr int LightCap = 16;
constexpr int ColourShift = 12;
constexpr int MapLightness = 170;
constexpr int LightFloor = 130;
constexpr int LightChannel = 100;
// A window whose core square equals the template's (as the exact match finds it) may differ
// twice as much: its limit is EqualCoreLimit times the template's.
constexpr int EqualCoreLimit = 4;
// Tolerant matches of one slot closer than a whole icon in both directions are one icon: only
// the best of them is a hit. An icon is IconSide pixels at a map pixel ratio of 1 and grows
// with it (a map drawn at 2 draws its icons twice as large).
constexpr int IconSide = 16;

// What a template square holds: the middle of an icon (perhaps larger than the square), or a
// whole icon shrunk to the page's pixels.
enum class IconCut : std::uint8_t { Middle, Whole };

// The tolerance the whole icon is matched at: resampling at N times the page's pixels and
// shrinking back blurs a whole icon more than the middle.
constexpr int wholeTolerance(int tolerance) {
    return tolerance + tolerance / 2;
}

enum class PixelRole : std::uint8_t {
    None,   // not part of the square
    Icon,   // the icon's own, compared in colour
    Fringe, // the icon's own, beside the light ground
    Light,  // light ground
    Ink,    // the map's dark marks at the square's edge: not compared
};

// One pixel of a template's square.
struct TolerantPixel {
    int i = 0, j = 0; // in the template
    PixelRole role = PixelRole::Icon;
    std::uint32_t colour{}; // 0x00RRGGBB
    std::uint32_t low{};    // its range: the lowest channel values, 0x00RRGGBB
    std::uint32_t high{};   // and the highest
};

// A template prepared for the tolerant match.
struct TolerantIcon {
    std::vector<TolerantPixel> pixels; // the square: the Icon pixels, the Fringe, the Light
                                       // ground, each columns outer, rows inner
    std::vector<int> steady;           // indices into pixels of the steady ones, ascending
    std::int64_t contrast = 0;         // the square's contrast
    int iconPixels = 0;                // how many pixels have the role Icon
    std::int64_t limit = 0;            // the largest difference that matches
    int left = 0, top = 0, right = 0, bottom = 0; // the square's bounds in the template, inclusive
};

// The role of each of `icon`'s 16 x 16 pixels (index i * 16 + j), as above; nothing when the
// template has no complete core square.
std::optional<std::vector<PixelRole>> pixelRoles(const QImage& icon, int margin,
                                                 IconCut cut = IconCut::Middle);

// `icon` (any format) prepared for the tolerant match at `tolerance` percent (1 to
// MaxTolerance); nothing when the template is flat or has no complete core square.
// With `flatAllowed` a flat square is prepared too, its contrast taken as MinContrast squared
// per pixel: the middle of a whole icon (see middleOfWholeIcon).
std::optional<TolerantIcon> tolerantIcon(const QImage& icon, int margin, int tolerance,
                                         IconCut cut = IconCut::Middle, bool flatAllowed = false);

// A whole icon of 16 `ratio` x 16 `ratio` pixels (any format) shrunk to 16 x 16 (Format_RGB32):
// pixel (i, j) is the mean of the block from (i, j) times `ratio`, each channel rounded to the
// nearest (halves up). A null image when `whole` is not that size or `ratio` is under 1.
QImage shrunkIcon(const QImage& whole, int ratio);

// A whole icon cut at map pixel ratio `ratio` prepared for the tolerant match at `tolerance`
// percent: shrunk and made a Whole template at wholeTolerance(tolerance). Nothing when
// `ratio` is under 2, the cut is not 16 `ratio` pixels square, or it is flat.
std::optional<TolerantIcon> wholeTolerantIcon(const QImage& whole, int ratio, int margin,
                                              int tolerance);

// A template whose whole icon is matched, prepared for the tolerant match even when it is flat
// (the middle of a large plain marker at a map pixel ratio of 2): the whole icon says where
// in the marker a window lies.
std::optional<TolerantIcon> middleOfWholeIcon(const QImage& icon, int margin, int tolerance);

// Whether a template is matched exactly whatever the tolerance: it is flat, and it has no
// whole icon (of its own ratio, its width / 16) that is not.
bool matchedExactly(const QImage& icon, const QImage& whole, int margin);

// The difference of the window at (x, y) of the grab (as for tolerantDifference) from `whole`,
// the whole icon at map pixel ratio `ratio`, when it matches with at most `cap`: its whole
// square, from (x, y) less wholeIconOffset(ratio) on both axes, shrunk (blocks outside the
// grab as the template's pixels).
std::optional<std::int64_t> wholeIconDifference(const TolerantIcon& whole, int ratio,
                                                const std::uint32_t* bits, qsizetype stride,
                                                int width, int height, int x, int y,
                                                std::int64_t cap);

// Whether `icon`'s square has too little contrast for the tolerant match. A template without a
// complete core square is not flat (it matches nothing either way).
bool flatTemplate(const QImage& icon, int margin);

// The difference of the window at (x, y) of a grab (`bits` its first row of 32-bit pixels,
// `stride` pixels apart, `width` x `height`), when the window matches with every steady
// pixel within AnchorReach and a difference of at most `cap`; nothing when it does not.
std::optional<std::int64_t> tolerantDifference(const TolerantIcon& icon, const std::uint32_t* bits,
                                               qsizetype stride, int width, int height, int x,
                                               int y, std::int64_t cap);
// The same over an image of Format_RGB32 or Format_ARGB32.
std::optional<std::int64_t> tolerantDifference(const TolerantIcon& icon, const QImage& grab, int x,
                                               int y, std::int64_t cap);

// How far `pixel` lies outside the range [low, high], summed over the channels.
inline int outsideRange(std::uint32_t pixel, std::uint32_t low, std::uint32_t high) {
    int sum = 0;
    for (const int shift : {0, 8, 16}) {
        const int v = int((pixel >> shift) & 0xFF), lo = int((low >> shift) & 0xFF),
                  hi = int((high >> shift) & 0xFF);
        sum += v < lo ? lo - v : v > hi ? v - hi : 0;
    }
    return sum;
}

inline bool withinReach(std::uint32_t a, std::uint32_t b, int reach) {
    for (const int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > reach || d < -reach)
            return false;
    }
    return true;
}
