// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/TemplateCache.h"

#include "scan/PixelColour.h"

#include <algorithm>
#include <mutex>
#include <tuple>

namespace {

// What a slot's preparation depends on: its images (by cache key, which changes with every
// change of their pixels and is never given to another image) and the scan's options.
using PreparationKey = std::tuple<qint64, qint64, int, int, int>;

struct Preparation {
    PreparationKey key;
    std::vector<std::uint32_t> core;
    std::optional<PreparedTemplate> tolerant;
    std::optional<PreparedTemplate> whole;
};

// The last preparations, kept from scan to scan: a scan prepares the templates that the scan
// before it did (the live scans, "Start scan" again) without working them out anew. Room for
// many more than the kinds a user holds: a scan asks for each of its kinds in turn, so with
// fewer kept than kinds the oldest would always be the next asked for, and every scan would
// prepare every kind anew.
class Preparations {
public:
    static constexpr size_t Kept = 64;

    bool find(const PreparationKey& key, SlotTemplate& into) {
        const std::lock_guard<std::mutex> lock(m_guard);
        const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                        [&](const Preparation& p) { return p.key == key; });
        if (found == m_kept.end())
            return false;
        into.core = found->core;
        into.tolerant = found->tolerant;
        into.whole = found->whole;
        return true;
    }
    void keep(const PreparationKey& key, const SlotTemplate& from) {
        const std::lock_guard<std::mutex> lock(m_guard);
        if (m_kept.size() == Kept)
            m_kept.erase(m_kept.begin());
        m_kept.push_back({key, from.core, from.tolerant, from.whole});
    }

private:
    std::mutex m_guard;
    std::vector<Preparation> m_kept;
};

Preparations& preparations() {
    static Preparations kept;
    return kept;
}

} // namespace

void TemplateCache::prepare(SlotTemplate& prepared, const QImage& image,
                            const QImage& whole) const {
    prepared.sourceKey = image.cacheKey();
    prepared.wholeKey = whole.cacheKey();
    const PreparationKey key{prepared.sourceKey, prepared.wholeKey, m_options.margin,
                             m_options.tolerance, m_options.pixelRatio};
    if (preparations().find(key, prepared))
        return;
    const int coreFirst = m_options.margin, coreLast = TemplateSide - m_options.margin;
    prepared.core.clear();
    for (int i = coreFirst; i <= coreLast; ++i)
        for (int j = coreFirst; j <= coreLast; ++j)
            prepared.core.push_back(image.pixel(i, j) & ColourMask);
    prepared.tolerant.reset();
    prepared.whole.reset();
    if (m_options.tolerance > 0) {
        prepared.whole =
            prepareWholeIcon(whole, m_options.pixelRatio, m_options.margin, m_options.tolerance);
        prepared.tolerant = prepared.whole
                                ? middleOfWholeIcon(image, m_options.margin, m_options.tolerance)
                                : prepareTemplate(image, m_options.margin, m_options.tolerance);
    }
    preparations().keep(key, prepared);
}
