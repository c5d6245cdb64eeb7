// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ProbePass.h"
#include "scan/ProbePassLoops.h"

// CPUs other than x86: the one version the compiler makes for the target.

int findPixelsEqual(const std::uint32_t* pixels, int count, std::uint32_t colour, int* positions) {
    return probe_pass::findEqual(pixels, 0, count, colour, positions);
}

int findPixelsNear(const std::uint32_t* pixels, int count, std::uint32_t colour, int reach,
                   int* positions) {
    return probe_pass::findNear(pixels, 0, count, colour, reach, positions);
}

std::int64_t countPixelsEqual(const std::uint32_t* pixels, std::int64_t count,
                              std::uint32_t colour) {
    return probe_pass::countEqual(pixels, count, colour);
}

const char* probePassInstructionSet() {
    return "plain";
}
