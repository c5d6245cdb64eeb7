// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ProbePass.h"
#include "scan/ProbePassLoops.h"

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

// All ones in the lanes of the 4 (8) pixels from `pixels` within `reach` (in every byte) of
// `want` in red, green and blue: the bytes' distances, less the reach, are zero.
[[gnu::always_inline]] inline __m128i near4(const std::uint32_t* pixels, __m128i mask, __m128i want,
                                            __m128i reach) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i distance = _mm_or_si128(_mm_subs_epu8(v, want), _mm_subs_epu8(want, v));
    const __m128i over = _mm_and_si128(_mm_subs_epu8(distance, reach), mask);
    return _mm_cmpeq_epi32(over, _mm_setzero_si128());
}

__attribute__((target("avx2"), always_inline)) inline __m256i
near8(const std::uint32_t* pixels, __m256i mask, __m256i want, __m256i reach) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    const __m256i distance = _mm256_or_si256(_mm256_subs_epu8(v, want), _mm256_subs_epu8(want, v));
    const __m256i over = _mm256_and_si256(_mm256_subs_epu8(distance, reach), mask);
    return _mm256_cmpeq_epi32(over, _mm256_setzero_si256());
}

int findNearSse2(const std::uint32_t* pixels, int count, std::uint32_t colour, int reach,
                 int* positions) {
    const __m128i mask = _mm_set1_epi32(static_cast<int>(probe_pass::ColourMask));
    const __m128i want = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i by = _mm_set1_epi8(static_cast<char>(reach));
    int found = 0;
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i any = _mm_or_si128(
            _mm_or_si128(near4(pixels + i, mask, want, by), near4(pixels + i + 4, mask, want, by)),
            _mm_or_si128(near4(pixels + i + 8, mask, want, by),
                         near4(pixels + i + 12, mask, want, by)));
        if (_mm_movemask_epi8(any) == 0)
            continue;
        for (int k = 0; k < 16; k += 4) {
            unsigned bits = static_cast<unsigned>(
                _mm_movemask_ps(_mm_castsi128_ps(near4(pixels + i + k, mask, want, by))));
            for (; bits != 0; bits &= bits - 1)
                positions[found++] = i + k + __builtin_ctz(bits);
        }
    }
    return found + probe_pass::findNear(pixels, i, count, colour, reach, positions + found);
}

__attribute__((target("avx2"))) int findNearAvx2(const std::uint32_t* pixels, int count,
                                                 std::uint32_t colour, int reach, int* positions) {
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(probe_pass::ColourMask));
    const __m256i want = _mm256_set1_epi32(static_cast<int>(colour));
    const __m256i by = _mm256_set1_epi8(static_cast<char>(reach));
    int found = 0;
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(near8(pixels + i, mask, want, by),
                                            near8(pixels + i + 8, mask, want, by)),
                            _mm256_or_si256(near8(pixels + i + 16, mask, want, by),
                                            near8(pixels + i + 24, mask, want, by)));
        if (_mm256_testz_si256(any, any))
            continue;
        for (int k = 0; k < 32; k += 8) {
            unsigned bits = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(near8(pixels + i + k, mask, want, by))));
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
