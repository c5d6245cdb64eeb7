// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/SlotTable.h"

// Builds a slot's file names and setting keys from its number alone; files and settings already
// kept under these names are no longer found if a text here changes.
QString Slot::fileName() const {
    return isZoom() ? QStringLiteral("zoom.bmp") : QStringLiteral("icon%1.bmp").arg(m_number);
}

QString Slot::wholeFileName() const {
    return isZoom() ? QStringLiteral("zoom-heel.bmp")
                    : QStringLiteral("icon%1-heel.bmp").arg(m_number);
}

QString Slot::flagKey() const {
    return isZoom() ? QStringLiteral("autozoom") : QStringLiteral("icon%1").arg(m_number);
}

QString Slot::radiusKey() const {
    // There is no zoom case here: number 0 would give "radius0".
    return QStringLiteral("radius%1").arg(m_number);
}
