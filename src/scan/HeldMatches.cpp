// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/HeldMatches.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <tuple>

// Keeps the best match of each icon during a scan and hands out, sorted, those in columns that are
// final.
void HeldMatches::hold(Slot slot, int x, int y, double share) {
    const auto sameIcon = [&](const HeldMatch& held) {
        // With a span of 15, matches of one slot join up to 14 pixels apart, those of different
        // slots up to 7.
        const int reach = held.slot == slot ? m_iconSpan : (m_iconSpan + 1) / 2;
        return std::abs(held.x - x) < reach && std::abs(held.y - y) < reach;
    };
    // Every held match is checked before any is removed, so a refused match changes nothing; on an
    // equal share the earlier one stays.
    for (const HeldMatch& held : m_held)
        if (sameIcon(held) && held.share <= share)
            return;
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), sameIcon), m_held.end());
    m_held.push_back({slot, x, y, share});
}

std::vector<HeldMatch> HeldMatches::takeFinal(int lastFinal) {
    std::vector<HeldMatch> final;
    if (m_held.empty())
        return final;
    const auto isFinal = [&](const HeldMatch& held) { return held.x <= lastFinal; };
    std::copy_if(m_held.begin(), m_held.end(), std::back_inserter(final), isFinal);
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), isFinal), m_held.end());
    std::sort(final.begin(), final.end(), [](const HeldMatch& a, const HeldMatch& b) {
        return std::tie(a.x, a.y, a.slot) < std::tie(b.x, b.y, b.slot);
    });
    return final;
}
