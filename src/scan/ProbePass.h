// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The scan's innermost pass: comparing a run of pixels with one colour (red, green and blue;
// the top byte is ignored). Written to be vectorised; the build has a plain (SSE2) and an
// AVX2 version of it and uses the AVX2 one where the CPU has it, chosen once at run time, so
// the program still runs on CPUs without AVX2.

// The indices i in [0, count) where pixels[i] has `colour` (given with a zero top byte),
// ascending, written to `positions` (room for `count`); returns how many. Groups of pixels
// without the colour cost one vector compare each.
int findPixelsEqual(const std::uint32_t* pixels, int count, std::uint32_t colour, int* positions);

// The same for the pixels within `reach` (0 to 255) of `colour` in each of red, green and
// blue: the tolerant match's probe.
int findPixelsNear(const std::uint32_t* pixels, int count, std::uint32_t colour, int reach,
                   int* positions);

// How many of pixels[0 .. count) have `colour`: the least one look at every pixel costs, the
// floor the scan is measured against.
std::int64_t countPixelsEqual(const std::uint32_t* pixels, std::int64_t count,
                              std::uint32_t colour);

// "AVX2" or "SSE2" on x86 ("plain" elsewhere): which version runs on this CPU.
const char* probePassInstructionSet();
