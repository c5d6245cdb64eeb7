#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <QImage>
#include <vector>

// The tolerant match: a window of the grab counts as a template's icon when its colours differ
// only a little from the template's, as a browser's resampling makes them (a marker drawn at a
// fractional position, or scaled with smoothing). No library offers this contract with the
// exact scan's rules around it (core square, probe, the scan reading the grab as taken), so it
// is written out here; it stays cheap enough to test every position of a full screen.
//
// Only the template's core square counts, as in the exact match: template pixels `margin` to
// 16 - `margin` on both axes, compared with grab pixels (x + i, y + j). An icon drawn up to half
// a pixel off, or scaled with smoothing, mixes each pixel with its neighbours, so a core pixel's
// range is, channel by channel, from its own value up to half way to the lowest and the
// highest of its eight neighbours in the template (rounded towards its own). With
//   difference(a, b) = |red a - red b| + |green a - green b| + |blue a - blue b|,
//   outside(p, w) = the sum over the channels of how far w lies outside p's range,
//   contrast = the sum over the core of difference(pixel, the core's mean colour),
// a window matches when both hold:
//  - every steady pixel of the core is within AnchorReach of the template's in each colour
//    channel. A pixel is steady when none of its eight neighbours in the template differs
//    from it by more than SteadyVariation in any channel (or, where no pixel is that steady,
//    when it varies as little as the least varying one): a flat patch of the icon, which a
//    shift by part of a pixel leaves nearly as it is;
//  - the sum of outside(p, w) over the core is at most `tolerance` percent of the template's
//    contrast (rounded down). Small differences everywhere, or a few large ones.
// A template whose contrast is under MinContrast per core pixel (a flat colour) would match
// every patch of that colour: it is not matched tolerantly (the exact match serves).

constexpr int MaxTolerance = 100;
constexpr int DefaultTolerance = 20; // the setting's default
constexpr int AnchorReach = 40;
constexpr int SteadyVariation = 16;
constexpr int MinContrast = 8;
// Tolerant matches of one slot closer than a whole icon in both directions are one icon: only
// the best of them is a hit. An icon is IconSide pixels at a map pixel ratio of 1 and grows
// with it (a map drawn at 2 draws its icons twice as large). Two caches' icons never overlap
// where a 161 m circle is wider than an icon.
constexpr int IconSide = 16;

// A template's core prepared for the tolerant match.
struct TolerantCore {
    std::vector<std::uint32_t> colours; // the core, columns outer, rows inner; 0x00RRGGBB
    std::vector<std::uint32_t> low;     // each core pixel's range: its lowest channel values
    std::vector<std::uint32_t> high;    // and its highest, 0x00RRGGBB
    std::vector<int> steady;            // indices into colours of the steady pixels, ascending
    std::int64_t contrast = 0;          // the core's contrast, rounded down
    std::int64_t limit = 0;             // the largest sum of outside() that matches
};

// The core of `icon` (any format) for the tolerant match at `tolerance` percent (1 to
// MaxTolerance); nothing when the template is flat or has no complete core square.
std::optional<TolerantCore> tolerantCore(const QImage& icon, int margin, int tolerance);

// Whether `icon`'s core square has too little contrast for the tolerant match. A template
// without a complete core square is not flat (it matches nothing either way).
bool flatTemplate(const QImage& icon, int margin);

// The sum of outside() over the core square whose top left pixel is (x, y) of a grab (`bits`
// its first row of 32-bit pixels, `stride` pixels apart; the square wholly inside it), when
// every steady pixel is within AnchorReach and the sum is at most `cap`; nothing otherwise.
std::optional<std::int64_t> tolerantDifference(const TolerantCore& core, const std::uint32_t* bits,
                                               qsizetype stride, int x, int y, std::int64_t cap);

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
