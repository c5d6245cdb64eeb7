// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ProbePass.h"
#include "scan/ProbePassLoops.h"

#include <algorithm>
#include <immintrin.h>
#include <QString>

// x86: the baseline version (SSE2, which every x86-64 CPU has) and an AVX2 one, chosen by
// the CPU at run time. findProbedPixels compares 48 (16) positions at a time with every probe
// and looks for where only when one of them is taken.

namespace {

// Per lane of the 4 (8) pixels from `pixels`: zero where every byte lies in the probe's reach
// (ProbeRun's top and span); the subtraction from top wraps, the one of span saturates.
[[gnu::always_inline]] inline __m128i outside4(const std::uint32_t* pixels, __m128i top,
                                               __m128i span) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    return _mm_subs_epu8(_mm_sub_epi8(top, v), span);
}

__attribute__((target("avx2"), always_inline)) inline __m256i outside8(const std::uint32_t* pixels,
                                                                       __m256i top, __m256i span) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    return _mm256_subs_epu8(_mm256_sub_epi8(top, v), span);
}

// SSE2 has no unsigned 32-bit least: each probe's lanes are compared with zero and joined by
// their union. The positions past the last whole group of 16 are read as the 16 up to the
// end, the ones already found left out.
int findProbedSse2(const ProbeRun* probes, int probeCount, std::ptrdiff_t offset, int count,
                   int* positions) {
    if (count < 16)
        return probe_pass::findProbed(probes, probeCount, offset, 0, count, positions);
    const __m128i zero = _mm_setzero_si128();
    int found = 0;
    // Writes the positions from `from` on that a probe takes in the group at i.
    const auto group = [&](int i, int from) {
        __m128i near[4] = {zero, zero, zero, zero};
        for (int s = 0; s < probeCount; ++s) {
            const ProbeRun& probe = probes[s];
            const std::uint32_t* at = probe.pixels + offset + i;
            const __m128i top = _mm_set1_epi32(static_cast<int>(probe.top));
            const __m128i span = _mm_set1_epi32(static_cast<int>(probe.span));
            for (int k = 0; k < 4; ++k)
                near[k] = _mm_or_si128(
                    near[k],
                    _mm_cmpeq_epi32(outside4(at + std::ptrdiff_t(4) * k, top, span), zero));
        }
        const __m128i any =
            _mm_or_si128(_mm_or_si128(near[0], near[1]), _mm_or_si128(near[2], near[3]));
        if (_mm_movemask_epi8(any) == 0)
            return;
        for (int k = 0; k < 4; ++k) {
            unsigned bits = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(near[k])));
            for (; bits != 0; bits &= bits - 1) {
                const int position = i + 4 * k + __builtin_ctz(bits);
                if (position >= from)
                    positions[found++] = position;
            }
        }
    };
    int i = 0;
    for (; i + 16 <= count; i += 16)
        group(i, i);
    if (i < count)
        group(count - 16, i);
    return found;
}

// Joins the probe's results for the 8 x Vectors positions from `offset` into `least`: its
// range is `top` and `span` with Fixed probes, else broadcast from the probe.
template <int Vectors, int Fixed>
__attribute__((target("avx2"), always_inline)) inline void
joinProbeAvx2(__m256i* least, const ProbeRun& probe, const __m256i& fixedTop,
              const __m256i& fixedSpan, std::ptrdiff_t offset) {
    const std::uint32_t* at = probe.pixels + offset;
    const __m256i top = Fixed > 0 ? fixedTop : _mm256_set1_epi32(static_cast<int>(probe.top));
    const __m256i span = Fixed > 0 ? fixedSpan : _mm256_set1_epi32(static_cast<int>(probe.span));
    for (int k = 0; k < Vectors; ++k)
        least[k] = _mm256_min_epu32(least[k], outside8(at + std::ptrdiff_t(8) * k, top, span));
}

// The positions from `from` on of the 8 x Vectors from i that one probe or more takes,
// written to positions[found ...]; returns how many positions are written in all. The least
// of the probes' results per lane is zero where one of them takes the pixel. With Fixed
// probes (1 or more) their ranges come in registers, `tops` and `spans`, broadcast once for
// the whole run; else (Fixed 0) each group broadcasts every probe's own.
template <int Vectors, int Fixed>
__attribute__((target("avx2"), always_inline)) inline int
probedGroupAvx2(const ProbeRun* probes, int probeCount, const __m256i* tops, const __m256i* spans,
                std::ptrdiff_t offset, int i, int from, int* positions, int found) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i least[Vectors];
    for (__m256i& l : least)
        l = _mm256_set1_epi32(-1);
    const int count = Fixed > 0 ? Fixed : probeCount;
    int s = 0;
    for (; Fixed == 0 && s + 4 <= count; s += 4) // four at a time: less loop per probe
        for (int t = s; t < s + 4; ++t)
            joinProbeAvx2<Vectors, Fixed>(least, probes[t], tops[Fixed > 0 ? t : 0],
                                          spans[Fixed > 0 ? t : 0], offset + i);
    for (; s < count; ++s)
        joinProbeAvx2<Vectors, Fixed>(least, probes[s], tops[Fixed > 0 ? s : 0],
                                      spans[Fixed > 0 ? s : 0], offset + i);
    __m256i all = least[0];
    for (int k = 1; k < Vectors; ++k)
        all = _mm256_min_epu32(all, least[k]);
    const __m256i near = _mm256_cmpeq_epi32(all, zero);
    if (_mm256_testz_si256(near, near))
        return found;
    for (int k = 0; k < Vectors; ++k) {
        const __m256i lanes = _mm256_cmpeq_epi32(least[k], zero);
        unsigned bits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
        for (; bits != 0; bits &= bits - 1) {
            const int position = i + 8 * k + __builtin_ctz(bits);
            if (position >= from)
                positions[found++] = position;
        }
    }
    return found;
}

// Groups of 48 positions (six vectors: with the probe's range the most that stay in registers),
// then one of 32; the positions past the last whole group are read as the 32 up to the end,
// the ones already found left out. Up to three probes (as many as the icon slots) keep their
// ranges in registers from group to group.
template <int Fixed>
__attribute__((target("avx2"), always_inline)) inline int
findProbedGroupsAvx2(const ProbeRun* probes, int probeCount, std::ptrdiff_t offset, int count,
                     int* positions) {
    constexpr int Held = std::max(Fixed, 1); // room for one without fixed probes
    __m256i tops[Held];
    __m256i spans[Held];
    for (int s = 0; s < Fixed; ++s) {
        tops[s] = _mm256_set1_epi32(static_cast<int>(probes[s].top));
        spans[s] = _mm256_set1_epi32(static_cast<int>(probes[s].span));
    }
    int found = 0;
    int i = 0;
    for (; i + 48 <= count; i += 48)
        found = probedGroupAvx2<6, Fixed>(probes, probeCount, tops, spans, offset, i, i, positions,
                                          found);
    if (i + 32 <= count) {
        found = probedGroupAvx2<4, Fixed>(probes, probeCount, tops, spans, offset, i, i, positions,
                                          found);
        i += 32;
    }
    if (i < count)
        found = probedGroupAvx2<4, Fixed>(probes, probeCount, tops, spans, offset, count - 32, i,
                                          positions, found);
    return found;
}

__attribute__((target("avx2"))) int findProbedAvx2(const ProbeRun* probes, int probeCount,
                                                   std::ptrdiff_t offset, int count,
                                                   int* positions) {
    if (count < 32)
        return probe_pass::findProbed(probes, probeCount, offset, 0, count, positions);
    switch (probeCount) {
    case 1:
        return findProbedGroupsAvx2<1>(probes, probeCount, offset, count, positions);
    case 2:
        return findProbedGroupsAvx2<2>(probes, probeCount, offset, count, positions);
    case 3:
        return findProbedGroupsAvx2<3>(probes, probeCount, offset, count, positions);
    default:
        return findProbedGroupsAvx2<0>(probes, probeCount, offset, count, positions);
    }
}

// The loop is the one the baseline uses; being inlined here, it is compiled for AVX2.
__attribute__((target("avx2"))) std::int64_t
countEqualAvx2(const std::uint32_t* pixels, std::int64_t count, std::uint32_t colour) {
    return probe_pass::countEqual(pixels, count, colour);
}

// RINGWACHT_PROBE_PASS=sse2 in the environment keeps to the baseline version, so the tests
// check it on CPUs that have AVX2.
bool cpuHasAvx2() {
    // Worked out once, and safely so if several threads arrive together; a change of the
    // environment after the first call has no effect.
    static const bool has = [] {
        if (qEnvironmentVariable("RINGWACHT_PROBE_PASS") == QLatin1String("sse2"))
            return false;
        // Prepares what __builtin_cpu_supports reads, in case the first call comes before the
        // run-time library has done so.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

} // namespace

int findProbedPixels(const ProbeRun* probes, int probeCount, std::ptrdiff_t offset, int count,
                     int* positions) {
    if (cpuHasAvx2())
        return findProbedAvx2(probes, probeCount, offset, count, positions);
    return findProbedSse2(probes, probeCount, offset, count, positions);
}

std::int64_t countPixelsEqual(const std::uint32_t* pixels, std::int64_t count,
                              std::uint32_t colour) {
    if (cpuHasAvx2())
        return countEqualAvx2(pixels, count, colour);
    return probe_pass::countEqual(pixels, count, colour);
}

// Asks the same stored answer as the searches, so it names the version they use: "SSE2" also where
// the environment holds back AVX2.
const char* probePassInstructionSet() {
    return cpuHasAvx2() ? "AVX2" : "SSE2";
}
