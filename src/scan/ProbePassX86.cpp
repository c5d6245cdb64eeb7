// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ProbePass.h"
#include "scan/ProbePassLoops.h"

#include <algorithm>
#include <immintrin.h>
#include <QString>

// x86: the baseline version (SSE2, which every x86-64 CPU has) and an AVX2 one, chosen by
// the CPU at run time. findPixelsEqual and findPixelsNear compare 32 (16) pixels at a time
// and look for where only when one of them has the colour.

namespace {

// All ones in the lanes of the 4 (8) pixels from `pixels` that have the colour `want`.
[[gnu::always_inline]] inline __m128i equal4(const std::uint32_t* pixels, __m128i mask,
                                             __m128i want) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    return _mm_cmpeq_epi32(_mm_and_si128(v, mask), want);
}

__attribute__((target("avx2"), always_inline)) inline __m256i equal8(const std::uint32_t* pixels,
                                                                     __m256i mask, __m256i want) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    return _mm256_cmpeq_epi32(_mm256_and_si256(v, mask), want);
}

// A colour's reach as a range of bytes: pixel byte b is within it when (b - low) mod 256 is at
// most span, which is b in [low, low + span]. Red, green and blue reach `reach` either way
// from the colour's, held to 0 and 255; the alpha byte takes any value.
struct ByteRange {
    std::uint32_t low = 0;
    std::uint32_t span = 0;
};

ByteRange reachRange(std::uint32_t colour, int reach) {
    ByteRange range{0, 0xFF000000u};
    for (const int shift : {0, 8, 16}) {
        const int c = int((colour >> shift) & 0xFF);
        const int low = std::max(0, c - reach);
        const int high = std::min(255, c + reach);
        range.low |= std::uint32_t(low) << shift;
        range.span |= std::uint32_t(high - low) << shift;
    }
    return range;
}

// Zero in the lanes of the 4 (8) pixels from `pixels` whose every byte lies in the range.
[[gnu::always_inline]] inline __m128i outside4(const std::uint32_t* pixels, __m128i low,
                                               __m128i span) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    return _mm_subs_epu8(_mm_sub_epi8(v, low), span);
}

__attribute__((target("avx2"), always_inline)) inline __m256i outside8(const std::uint32_t* pixels,
                                                                       __m256i low, __m256i span) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    return _mm256_subs_epu8(_mm256_sub_epi8(v, low), span);
}

int findNearSse2(const std::uint32_t* pixels, int count, std::uint32_t colour, int reach,
                 int* positions) {
    if (reach < 0 || reach > 255)
        return probe_pass::findNear(pixels, 0, count, colour, reach, positions);
    const ByteRange range = reachRange(colour, reach);
    const __m128i low = _mm_set1_epi32(static_cast<int>(range.low));
    const __m128i span = _mm_set1_epi32(static_cast<int>(range.span));
    const __m128i zero = _mm_setzero_si128();
    const auto near = [&](int i) { return _mm_cmpeq_epi32(outside4(pixels + i, low, span), zero); };
    int found = 0;
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i any = _mm_or_si128(_mm_or_si128(near(i), near(i + 4)),
                                         _mm_or_si128(near(i + 8), near(i + 12)));
        if (_mm_movemask_epi8(any) == 0)
            continue;
        for (int k = 0; k < 16; k += 4) {
            unsigned bits = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(near(i + k))));
            for (; bits != 0; bits &= bits - 1)
                positions[found++] = i + k + __builtin_ctz(bits);
        }
    }
    return found + probe_pass::findNear(pixels, i, count, colour, reach, positions + found);
}

// A lane of the least of four results is zero when one of the four pixels there is near.
__attribute__((target("avx2"))) int findNearAvx2(const std::uint32_t* pixels, int count,
                                                 std::uint32_t colour, int reach, int* positions) {
    if (reach < 0 || reach > 255)
        return probe_pass::findNear(pixels, 0, count, colour, reach, positions);
    const ByteRange range = reachRange(colour, reach);
    const __m256i low = _mm256_set1_epi32(static_cast<int>(range.low));
    const __m256i span = _mm256_set1_epi32(static_cast<int>(range.span));
    const __m256i zero = _mm256_setzero_si256();
    int found = 0;
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i least = _mm256_min_epu32(
            _mm256_min_epu32(outside8(pixels + i, low, span), outside8(pixels + i + 8, low, span)),
            _mm256_min_epu32(outside8(pixels + i + 16, low, span),
                             outside8(pixels + i + 24, low, span)));
        const __m256i near = _mm256_cmpeq_epi32(least, zero);
        if (_mm256_testz_si256(near, near))
            continue;
        for (int k = 0; k < 32; k += 8) {
            const __m256i lanes = _mm256_cmpeq_epi32(outside8(pixels + i + k, low, span), zero);
            unsigned bits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
            for (; bits != 0; bits &= bits - 1)
                positions[found++] = i + k + __builtin_ctz(bits);
        }
    }
    return found + probe_pass::findNear(pixels, i, count, colour, reach, positions + found);
}

int findEqualSse2(const std::uint32_t* pixels, int count, std::uint32_t colour, int* positions) {
    const __m128i mask = _mm_set1_epi32(static_cast<int>(probe_pass::ColourMask));
    const __m128i want = _mm_set1_epi32(static_cast<int>(colour));
    const auto equal = [&](int i) { return equal4(pixels + i, mask, want); };
    int found = 0;
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        __m128i any = equal(i);
        for (int k = 4; k < 32; k += 4)
            any = _mm_or_si128(any, equal(i + k));
        if (_mm_movemask_epi8(any) == 0)
            continue;
        for (int k = 0; k < 32; k += 4) {
            unsigned bits = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(equal(i + k))));
            for (; bits != 0; bits &= bits - 1)
                positions[found++] = i + k + __builtin_ctz(bits);
        }
    }
    return found + probe_pass::findEqual(pixels, i, count, colour, positions + found);
}

__attribute__((target("avx2"))) int findEqualAvx2(const std::uint32_t* pixels, int count,
                                                  std::uint32_t colour, int* positions) {
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(probe_pass::ColourMask));
    const __m256i want = _mm256_set1_epi32(static_cast<int>(colour));
    int found = 0;
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i any = _mm256_or_si256(
            _mm256_or_si256(equal8(pixels + i, mask, want), equal8(pixels + i + 8, mask, want)),
            _mm256_or_si256(equal8(pixels + i + 16, mask, want),
                            equal8(pixels + i + 24, mask, want)));
        if (_mm256_testz_si256(any, any))
            continue;
        for (int k = 0; k < 32; k += 8) {
            unsigned bits = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(equal8(pixels + i + k, mask, want))));
            for (; bits != 0; bits &= bits - 1)
                positions[found++] = i + k + __builtin_ctz(bits);
        }
    }
    return found + probe_pass::findEqual(pixels, i, count, colour, positions + found);
}

__attribute__((target("avx2"))) std::int64_t
countEqualAvx2(const std::uint32_t* pixels, std::int64_t count, std::uint32_t colour) {
    return probe_pass::countEqual(pixels, count, colour);
}

// RINGWACHT_PROBE_PASS=sse2 in the environment keeps to the baseline version, so the tests
// check it on CPUs that have AVX2.
bool cpuHasAvx2() {
    static const bool has = [] {
        if (qEnvironmentVariable("RINGWACHT_PROBE_PASS") == QLatin1String("sse2"))
            return false;
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

} // namespace

int findPixelsEqual(const std::uint32_t* pixels, int count, std::uint32_t colour, int* positions) {
    if (cpuHasAvx2())
        return findEqualAvx2(pixels, count, colour, positions);
    return findEqualSse2(pixels, count, colour, positions);
}

int findPixelsNear(const std::uint32_t* pixels, int count, std::uint32_t colour, int reach,
                   int* positions) {
    if (cpuHasAvx2())
        return findNearAvx2(pixels, count, colour, reach, positions);
    return findNearSse2(pixels, count, colour, reach, positions);
}

std::int64_t countPixelsEqual(const std::uint32_t* pixels, std::int64_t count,
                              std::uint32_t colour) {
    if (cpuHasAvx2())
        return countEqualAvx2(pixels, count, colour);
    return probe_pass::countEqual(pixels, count, colour);
}

const char* probePassInstructionSet() {
    return cpuHasAvx2() ? "AVX2" : "SSE2";
}
