// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ProbeChoice.h"

#include "scan/ProbePass.h"

#include <algorithm>
#include <vector>

namespace {

// The grab is sampled at every SampleStepX-th pixel of every SampleStepY-th row to tell the
// core colours' frequencies apart.
constexpr int SampleStepX = 8;
constexpr int SampleStepY = 16;

// The sampled pixels' colours, read once for every template's choice.
std::vector<std::uint32_t> sampleOf(const GrabView& grab) {
    std::vector<std::uint32_t> samples;
    samples.reserve(size_t((grab.height + SampleStepY - 1) / SampleStepY) *
                    size_t((grab.width + SampleStepX - 1) / SampleStepX));
    for (int y = 0; y < grab.height; y += SampleStepY)
        for (int x = 0; x < grab.width; x += SampleStepX)
            samples.push_back(grab.at(x, y));
    return samples;
}

// Counts of a few colours (the core squares' colours) in a small open-addressing table, at
// least four times as large as the colours it is made for.
class ColourCounts {
public:
    explicit ColourCounts(size_t colours) {
        while (size_t(1) << m_bits < 4 * colours)
            ++m_bits;
        m_entries.resize(size_t(1) << m_bits);
    }
    void add(std::uint32_t colour) {
        Entry& entry = find(colour);
        entry.colour = colour;
    }
    void count(std::uint32_t colour) {
        Entry& entry = find(colour);
        if (entry.colour == colour)
            ++entry.count;
    }
    int of(std::uint32_t colour) { return find(colour).count; }

private:
    struct Entry {
        std::uint32_t colour = NoProbe;
        int count = 0;
    };
    // The colour's entry, or the empty one where it would go.
    Entry& find(std::uint32_t colour) {
        const size_t mask = m_entries.size() - 1;
        size_t i = std::uint32_t(colour * 0x9E3779B1u) >> (32 - m_bits);
        while (m_entries[i].colour != colour && m_entries[i].colour != NoProbe)
            i = (i + 1) & mask;
        return m_entries[i];
    }
    int m_bits = 10;
    std::vector<Entry> m_entries;
};

// How often the exactly matched slots' core colours occur in the sample.
ColourCounts sampleCounts(const TemplateCache& templates,
                          const std::vector<std::uint32_t>& samples) {
    size_t colours = 0;
    for (int s = 0; s < templates.count(); ++s)
        colours += templates[s].core.size();
    ColourCounts counts(colours);
    for (int s = 0; s < templates.count(); ++s)
        if (templates[s].active)
            for (const std::uint32_t colour : templates[s].core)
                counts.add(colour);
    for (const std::uint32_t colour : samples)
        counts.count(colour);
    return counts;
}

// The steady pixel of a tolerant template whose colour, with AnchorReach, is rarest in the
// sample; among equally rare ones the first. Only the first few different colours are
// counted: an icon has few. The sample is counted by the probe pass; `found` is its room.
size_t rarestSteadyPixel(const PreparedTemplate& icon, const std::vector<std::uint32_t>& samples,
                         std::vector<int>& found) {
    constexpr int MaxColours = 16;
    std::vector<std::uint32_t> counted;
    size_t rarest = size_t(icon.steady.front());
    std::int64_t fewest = -1;
    for (const int k : icon.steady) {
        const std::uint32_t colour = icon.pixels[size_t(k)].colour;
        if (std::find(counted.begin(), counted.end(), colour) != counted.end())
            continue;
        if (int(counted.size()) == MaxColours)
            break;
        counted.push_back(colour);
        const std::int64_t near =
            findPixelsNear(samples.data(), int(samples.size()), colour, AnchorReach, found.data());
        if (fewest < 0 || near < fewest) {
            fewest = near;
            rarest = size_t(k);
        }
    }
    return rarest;
}

} // namespace

Probes chooseProbes(const TemplateCache& templates, const GrabView& grab, int margin) {
    const std::vector<std::uint32_t> samples = sampleOf(grab);
    std::vector<int> found(samples.size());
    ColourCounts counts = sampleCounts(templates, samples);
    const int side = TemplateSide - 2 * margin + 1;
    Probes probes(size_t(templates.count()));
    for (int s = 0; s < templates.count(); ++s) {
        const SlotTemplate& slot = templates[s];
        Probe& probe = probes[size_t(s)];
        if (!slot.active)
            continue;
        if (slot.tolerant) {
            const PreparedPixel& p =
                slot.tolerant->pixels[rarestSteadyPixel(*slot.tolerant, samples, found)];
            probe = {p.colour, p.i, p.j, true};
            continue;
        }
        size_t rarest = 0;
        for (size_t k = 1; k < slot.core.size(); ++k)
            if (counts.of(slot.core[k]) < counts.of(slot.core[rarest]))
                rarest = k;
        probe = {slot.core[rarest], margin + int(rarest) / side, margin + int(rarest) % side,
                 false};
    }
    return probes;
}
