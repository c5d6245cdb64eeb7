// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/TemplateCache.h"

#include "scan/PixelColour.h"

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
            prepareWholeIcon(whole, m_options.pixelRatio, m_options.margin, m_options.tolerance);
        prepared.tolerant = prepared.whole
                                ? middleOfWholeIcon(image, m_options.margin, m_options.tolerance)
                                : prepareTemplate(image, m_options.margin, m_options.tolerance);
    }
    prepared.sourceKey = image.cacheKey();
    prepared.wholeKey = whole.cacheKey();
}
