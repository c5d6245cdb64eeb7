#include "scan/TemplateCache.h"

#include "platform/files/Bitmap.h"
#include "scan/PixelColour.h"

bool TemplateCache::load(ScanHost& host) {
    bool changed = false;
    m_count = 0;
    if (m_options.zoomMode) {
        changed |= loadSlot(host, Slot::Zoom, true);
    } else {
        for (const Slot slot : IconSlots)
            changed |= loadSlot(host, slot, host.slotSearched(slot));
    }
    return changed;
}

bool TemplateCache::loadSlot(ScanHost& host, Slot slot, bool searched) {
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

void TemplateCache::prepare(SlotTemplate& prepared, const QImage& image,
                            const QImage& whole) const {
    const int coreFirst = m_options.margin, coreLast = TemplateSide - m_options.margin;
    prepared.core.clear();
    for (int i = coreFirst; i <= coreLast; ++i)
        for (int j = coreFirst; j <= coreLast; ++j)
            prepared.core.push_back(image.pixel(i, j) & ColourMask);
    prepared.tolerant.reset();
    prepared.whole.reset();
    if (m_options.tolerance > 0) {
        prepared.whole =
            wholeTolerantIcon(whole, m_options.pixelRatio, m_options.margin, m_options.tolerance);
        prepared.tolerant = prepared.whole
                                ? middleOfWholeIcon(image, m_options.margin, m_options.tolerance)
                                : tolerantIcon(image, m_options.margin, m_options.tolerance);
    }
    prepared.sourceKey = image.cacheKey();
    prepared.wholeKey = whole.cacheKey();
}
