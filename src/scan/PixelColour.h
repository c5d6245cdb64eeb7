// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/MatchTuning.h"

#include <algorithm>
#include <cstdint>

// The colour tests the tolerant match is made of, on 32-bit pixels (0xAARRGGBB; the top byte
// is ignored where a test takes a pixel of the grab).

constexpr std::uint32_t ColourMask = 0x00FFFFFFu;
constexpr std::uint32_t White = 0x00FFFFFFu;

// Channel `k` (0 blue, 1 green, 2 red) of `colour`.
inline int channel(std::uint32_t colour, int k) {
    return int((colour >> (8 * k)) & 0xFF);
}

// The sum over the channels of the two colours' difference.
inline int colourDistance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int k = 0; k < 3; ++k) {
        const int d = channel(a, k) - channel(b, k);
        sum += d < 0 ? -d : d;
    }
    return sum;
}

// A colour's lightness, 0.30 red + 0.59 green + 0.11 blue, in hundredths (0 to 25500).
inline int lightnessHundredths(std::uint32_t colour) {
    return 30 * channel(colour, 2) + 59 * channel(colour, 1) + 11 * channel(colour, 0);
}

// How far a grab pixel is darker than the light ground: three times its lightness's deficit
// from LightFloor, in the units of a difference over the three channels.
inline std::int64_t darkness(std::uint32_t colour) {
    const int lightness = lightnessHundredths(colour) / 100;
    return lightness < LightFloor ? 3 * (LightFloor - lightness) : 0;
}

// Whether a colour is light enough to be the map's: web maps draw their ground, water, parks
// and streets in light colours, and markers stand out from them.
inline bool mapLike(std::uint32_t colour) {
    return lightnessHundredths(colour) >= 100 * MapLightness;
}

// Whether a colour is pale: its channels lie within PaleSpread of each other.
inline bool pale(std::uint32_t colour) {
    const int red = channel(colour, 2), green = channel(colour, 1), blue = channel(colour, 0);
    return std::max({red, green, blue}) - std::min({red, green, blue}) <= PaleSpread;
}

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

// Whether the two colours lie within `reach` of each other in each channel.
inline bool withinReach(std::uint32_t a, std::uint32_t b, int reach) {
    for (const int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > reach || d < -reach)
            return false;
    }
    return true;
}
