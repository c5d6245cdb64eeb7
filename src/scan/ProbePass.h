// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The scan's innermost pass: comparing runs of pixels with the probes' colours (red, green and
// blue; the top byte is ignored). Written to be vectorised; the build has a plain (SSE2) and an
// AVX2 version of it and uses the AVX2 one where the CPU has it, chosen once at run time, so
// the program still runs on CPUs without AVX2.

// One probe of a pass: the run of pixels it reads and the colours it takes, each of red, green
// and blue within `reach` (0 to 255; 0 is the colour itself) of `colour`'s. The same reach as
// bytes, for the vector loops: a pixel's byte b is within it when (top - b) mod 256 is at most
// span's byte (top: the reach's highest value, held to 255; span: from its lowest, held to 0,
// up to top); span's top byte is 255, so the alpha byte takes any value.
struct ProbeRun {
    const std::uint32_t* pixels = nullptr;
    std::uint32_t colour = 0; // with a zero top byte
    int reach = 0;
    std::uint32_t top = 0;
    std::uint32_t span = 0;
};

inline ProbeRun probeRun(const std::uint32_t* pixels, std::uint32_t colour, int reach) {
    ProbeRun run{pixels, colour, reach, 0, 0xFF000000u};
    for (const int shift : {0, 8, 16}) {
        const int c = int((colour >> shift) & 0xFF);
        const int low = std::max(0, c - reach);
        const int high = std::min(255, c + reach);
        run.top |= std::uint32_t(high) << shift;
        run.span |= std::uint32_t(high - low) << shift;
    }
    return run;
}

// The indices i in [0, count) where the pixel pixels[offset + i] of one probe or more lies
// within that probe's reach, ascending, written to `positions` (room for `count`); returns how
// many. One pass for all the probes: each group of indices is compared with every probe before
// the next group is read, so the probes' pixels there are read once, and a group none of them
// takes costs one vector compare per probe and vector. `offset` moves every probe's run alike
// (the row of the probes' positions).
int findProbedPixels(const ProbeRun* probes, int probeCount, std::ptrdiff_t offset, int count,
                     int* positions);

// The same for one probe: the pixels that have `colour` (given with a zero top byte)...
inline int findPixelsEqual(const std::uint32_t* pixels, int count, std::uint32_t colour,
                           int* positions) {
    const ProbeRun run = probeRun(pixels, colour, 0);
    return findProbedPixels(&run, 1, 0, count, positions);
}

// ... or lie within `reach` (0 to 255) of it in each of red, green and blue: the tolerant
// match's probe.
inline int findPixelsNear(const std::uint32_t* pixels, int count, std::uint32_t colour, int reach,
                          int* positions) {
    const ProbeRun run = probeRun(pixels, colour, reach);
    return findProbedPixels(&run, 1, 0, count, positions);
}

// How many of pixels[0 .. count) have `colour`: the least one look at every pixel costs, the
// floor the scan is measured against.
std::int64_t countPixelsEqual(const std::uint32_t* pixels, std::int64_t count,
                              std::uint32_t colour);

// "AVX2" or "SSE2" on x86 ("plain" elsewhere): which version runs on this CPU.
const char* probePassInstructionSet();
