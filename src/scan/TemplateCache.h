// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/Bitmap.h"
#include "scan/PreparedTemplate.h"
#include "scan/ScanEngine.h"
#include "templates/SlotTable.h"

#include <cstdint>
#include <optional>
#include <vector>

// The scan's templates, prepared once per template: each searched slot's core square (for
// the exact match and the probe) and, with a tolerance, its prepared template and whole icon.
// A slot is prepared again only when its template's or whole icon's cache key changes, or
// when it starts to be searched.

// One slot's prepared template.
struct SlotTemplate {
    Slot slot = Slot::Icon1;
    bool active = false;                      // searched, and its template has a core square
    std::vector<std::uint32_t> core;          // the core square's colours, columns outer
    std::optional<PreparedTemplate> tolerant; // set when the slot is matched tolerantly
    std::optional<PreparedTemplate> whole;    // and its whole icon, when it has one
    qint64 sourceKey = 0;                     // the template image's cache key
    qint64 wholeKey = 0;                      // the whole icon's cache key
};

class TemplateCache {
public:
    explicit TemplateCache(const ScanOptions& options) : m_options(options) {}

    // Reads the slots' templates and search flags as the host has them now (the zoom slot in
    // zoom mode, else the icon kinds); true when a slot became active or inactive, was
    // prepared again, or the kinds changed. Inline, as it runs after every column and every hit.
    bool load(ScanHost& host);

    int count() const { return m_count; } // slots loaded: 1 in zoom mode, else the kinds
    const SlotTemplate& operator[](int s) const { return m_slots[size_t(s)]; }

private:
    bool loadSlot(ScanHost& host, Slot slot, bool searched);
    void prepare(SlotTemplate& prepared, const QImage& image, const QImage& whole) const;

    const ScanOptions m_options;
    std::vector<SlotTemplate> m_slots;
    std::vector<Slot> m_kinds; // the host's kinds, asked anew at every load
    int m_count = 0;
};

inline bool TemplateCache::load(ScanHost& host) {
    bool changed = false;
    const int before = m_count;
    m_count = 0;
    if (m_options.zoomMode) {
        changed |= loadSlot(host, Slot::Zoom, true);
    } else {
        host.iconKinds(m_kinds);
        for (const Slot slot : m_kinds)
            changed |= loadSlot(host, slot, host.slotSearched(slot));
    }
    // A kind that went: the slots after it moved up, and were told apart by their slot.
    for (int s = m_count; s < before; ++s)
        changed |= m_slots[size_t(s)].active;
    for (size_t s = size_t(m_count); s < m_slots.size(); ++s)
        m_slots[s].active = false;
    return changed;
}

inline bool TemplateCache::loadSlot(ScanHost& host, Slot slot, bool searched) {
    if (m_slots.size() <= size_t(m_count))
        m_slots.emplace_back();
    SlotTemplate& prepared = m_slots[size_t(m_count++)];
    const bool wasActive = prepared.active && prepared.slot == slot;
    const int coreFirst = m_options.margin, coreLast = TemplateSide - m_options.margin;
    prepared.slot = slot;
    prepared.active = false;
    if (!searched || coreFirst > coreLast)
        return wasActive;
    const Bitmap& icon = host.slotTemplate(slot);
    // Every core pixel must exist in the template, or the slot matches nothing.
    if (coreFirst < 0 || icon.width() <= coreLast || icon.height() <= coreLast)
        return wasActive;
    const QImage& image = icon.image();
    const QImage& whole = host.slotWholeIcon(slot);
    prepared.active = true;
    if (wasActive && image.cacheKey() == prepared.sourceKey &&
        whole.cacheKey() == prepared.wholeKey)
        return false;
    prepare(prepared, image, whole);
    return true;
}
