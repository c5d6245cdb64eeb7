// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/PixelColour.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The tolerant match's tests of a window's pixels, each against a range of its own: the
// steady pixels at every window a probe finds (most of which they turn away) and the
// difference over the square where they hold. Inlined where they are asked, four pixels at a
// time (SSE2, which every x86-64 CPU has; plain loops elsewhere).

// Pixels of a window, each with the range of colours it must lie in: pixel k lies at
// `column[k]`, `row[k]` of the window, and each of its red, green and blue bytes b must have
// (b - low) mod 256 at most span, the bytes of low[k] and span[k] (the top byte of span is
// 0xFF: any top byte passes). `count` is a multiple of four.
struct PixelRanges {
    const std::int32_t* column = nullptr;
    const std::int32_t* row = nullptr;
    const std::uint32_t* low = nullptr;
    const std::uint32_t* span = nullptr;
    int count = 0;
};

// The colours within `reach` (0 to 255) of `colour` in each of red, green and blue, held to 0
// and 255, as a range of PixelRanges: its low (`span` false) or its span.
inline std::uint32_t reachBound(std::uint32_t colour, int reach, bool span) {
    std::uint32_t bound = span ? 0xFF000000u : 0u;
    for (const int shift : {0, 8, 16}) {
        const int c = int((colour >> shift) & 0xFF);
        const int low = std::max(0, c - reach);
        const int high = std::min(255, c + reach);
        bound |= std::uint32_t(span ? high - low : low) << shift;
    }
    return bound;
}

// Whether every pixel of `ranges` lies in its range, the window's top left pixel being
// pixels[origin] (`stride` pixels from one row to the next; the origin itself may lie
// outside the pixels, the ranges' pixels may not). The first four outside end it.
inline bool pixelsInRanges(const std::uint32_t* pixels, std::ptrdiff_t origin,
                           std::ptrdiff_t stride, const PixelRanges& ranges) {
    const auto at = [&](int k) {
        return pixels[origin + ranges.row[k] * stride + ranges.column[k]];
    };
#if defined(__SSE2__)
    for (int k = 0; k < ranges.count; k += 4) {
        const __m128i v =
            _mm_setr_epi32(int(at(k)), int(at(k + 1)), int(at(k + 2)), int(at(k + 3)));
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ranges.low + k));
        const __m128i span = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ranges.span + k));
        const __m128i outside = _mm_subs_epu8(_mm_sub_epi8(v, low), span);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(outside, _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
#else
    for (int k = 0; k < ranges.count; ++k)
        for (const int shift : {0, 8, 16})
            if ((((at(k) >> shift) - (ranges.low[k] >> shift)) & 0xFF) >
                ((ranges.span[k] >> shift) & 0xFF))
                return false;
#endif
    return true;
}

// outsideRange (PixelColour.h) of four pixels at once: out[q] is how far w[q] lies outside
// [low[q], high[q]], summed over red, green and blue (the top bytes must be zero).
inline void outsideRanges4(const std::uint32_t (&w)[4], const std::uint32_t (&low)[4],
                           const std::uint32_t (&high)[4], int (&out)[4]) {
#if defined(__SSE2__)
    const auto load = [](const std::uint32_t(&v)[4]) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
    };
    const __m128i pixels = load(w);
    // Byte by byte: below the range's low, or above its high (never both).
    const __m128i apart =
        _mm_or_si128(_mm_subs_epu8(load(low), pixels), _mm_subs_epu8(pixels, load(high)));
    // Summed within each pixel: pixels 0 and 2, then 1 and 3, one to a half.
    const __m128i zero = _mm_setzero_si128();
    const __m128i even = _mm_sad_epu8(_mm_and_si128(apart, _mm_set_epi32(0, -1, 0, -1)), zero);
    const __m128i odd = _mm_sad_epu8(_mm_srli_epi64(apart, 32), zero);
    out[0] = _mm_cvtsi128_si32(even);
    out[1] = _mm_cvtsi128_si32(odd);
    out[2] = _mm_cvtsi128_si32(_mm_srli_si128(even, 8));
    out[3] = _mm_cvtsi128_si32(_mm_srli_si128(odd, 8));
#else
    for (int q = 0; q < 4; ++q)
        out[q] = outsideRange(w[q], low[q], high[q]);
#endif
}
