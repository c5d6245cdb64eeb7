// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scan/PixelColour.h"
#include "scan/ProbePass.h"

#include <cstddef>
#include <cstdint>

// The plain loops of ProbePass.h, inlined into each version the build makes of them (the
// baseline one and, on x86, the AVX2 one); GCC and Clang vectorise countEqual at -O3.
namespace probe_pass {

using ::ColourMask;

// findProbedPixels from index `from` on.
[[gnu::always_inline]] inline int findProbed(const ProbeRun* probes, int probeCount,
                                             std::ptrdiff_t offset, int from, int count,
                                             int* positions) {
    int found = 0;
    for (int i = from; i < count; ++i)
        for (int s = 0; s < probeCount; ++s)
            if (withinReach(probes[s].pixels[offset + i], probes[s].colour, probes[s].reach)) {
                positions[found++] = i;
                break;
            }
    return found;
}

[[gnu::always_inline]] inline std::int64_t countEqual(const std::uint32_t* pixels,
                                                      std::int64_t count, std::uint32_t colour) {
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < count; ++i)
        total += static_cast<std::int64_t>((pixels[i] & ColourMask) == colour);
    return total;
}

} // namespace probe_pass
