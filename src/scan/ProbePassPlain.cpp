// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ProbePass.h"
#include "scan/ProbePassLoops.h"

// CPUs other than x86: the one version the compiler makes for the target.

int findProbedPixels(const ProbeRun* probes, int probeCount, std::ptrdiff_t offset, int count,
                     int* positions) {
    return probe_pass::findProbed(probes, probeCount, offset, 0, count, positions);
}

std::int64_t countPixelsEqual(const std::uint32_t* pixels, std::int64_t count,
                              std::uint32_t colour) {
    return probe_pass::countEqual(pixels, count, colour);
}

const char* probePassInstructionSet() {
    return "plain";
}
