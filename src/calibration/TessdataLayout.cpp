// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/TessdataLayout.h"

#include <cstring>
#include <QtEndian>

namespace {

// Tesseract's own bound on the count; a count above it is read as byte-swapped.
constexpr quint32 MaxParts = 1000;
constexpr qint64 CountBytes = 4;
constexpr qint64 OffsetBytes = 8;

template <typename T> T valueAt(const QByteArray& data, qint64 at, bool swapped) {
    T value;
    std::memcpy(&value, data.constData() + at, sizeof value);
    value = qFromLittleEndian(value);
    return swapped ? qbswap(value) : value;
}

} // namespace

bool isSoundTessdataLayout(const QByteArray& data) {
    const qint64 size = data.size();
    if (size < CountBytes)
        return false;
    quint32 count = valueAt<quint32>(data, 0, false);
    const bool swapped = count > MaxParts;
    if (swapped)
        count = qbswap(count);
    if (count == 0 || count > MaxParts)
        return false;
    const qint64 tableEnd = CountBytes + OffsetBytes * count;
    if (size < tableEnd)
        return false;
    // Tesseract reads the parts one after the other from the table's end and sizes each by
    // the next offset: the first part present must start right there, each next one beyond
    // it (a part holds at least one byte), and all within the file.
    qint64 last = -1;
    for (quint32 i = 0; i < count; ++i) {
        const auto offset = valueAt<qint64>(data, CountBytes + OffsetBytes * i, swapped);
        if (offset == -1)
            continue;
        const bool inPlace = last < 0 ? offset == tableEnd : offset > last;
        if (!inPlace || offset >= size)
            return false;
        last = offset;
    }
    return last >= 0;
}
