// SPDX-License-Identifier: GPL-3.0-or-later
// The language data file (eng.traineddata) as the program reads it, before the text engine is
// given it: any content, laid out as a plain file, a link to one, a file over the size cap or
// a link to nothing (the first byte says which). A refused file says so naming the file; a
// taken one is its content, whole, and its table of parts must be one Tesseract sizes right:
// read part by part as Tesseract reads it, every part holds at least one byte and all lie in
// the file, so the engine allocates nothing the file does not hold.
#include "calibration/LanguageDataFile.h"
#include "calibration/TessdataLayout.h"
#include "ScratchFolder.h"

#include <cstdlib>
#include <cstring>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

const QString& scratchFile() {
    static const QString name = scratchPath(QStringLiteral("eng.traineddata"));
    return name;
}

const QString& linkTarget() {
    static const QString name = scratchPath(QStringLiteral("elsewhere.traineddata"));
    return name;
}

using Layout = FileLayout;

void lay(Layout layout, const QByteArray& content) {
    layScratchFile(layout, scratchFile(), linkTarget(), content, LanguageDataFile::MaxFileBytes);
}

// Tesseract's own reading of the table (TessdataManager::LoadMemBuffer), for the parts it
// keeps: the count, byte-swapped above 1000; each part present (offset >= 0) sized up to the
// next offset that is not -1, or to the file's end; the parts read one after the other from
// the table's end. False where it would size a part at less than one byte or read past the
// file.
bool readsWithinTheFile(const QByteArray& data) {
    const auto at = [&data](qint64 offset, auto value) {
        std::memcpy(&value, data.constData() + offset, sizeof value);
        return qFromLittleEndian(value);
    };
    if (data.size() < 4)
        return false;
    quint32 count = at(0, quint32());
    const bool swapped = count > 1000;
    if (swapped)
        count = qbswap(count);
    if (count == 0 || count > 1000 || data.size() < 4 + 8 * qint64(count))
        return false;
    const auto offset = [&](quint32 i) {
        const auto value = at(4 + 8 * qint64(i), qint64());
        return swapped ? qbswap(value) : value;
    };
    constexpr quint32 KeptParts = 24;
    qint64 position = 4 + 8 * qint64(count);
    for (quint32 i = 0; i < count && i < KeptParts; ++i) {
        if (offset(i) < 0)
            continue;
        qint64 partSize = data.size() - offset(i);
        quint32 j = i + 1;
        while (j < count && offset(j) == -1)
            ++j;
        if (j < count)
            partSize = offset(j) - offset(i);
        if (partSize < 1 || position + partSize > data.size())
            return false;
        position += partSize;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Layout layout = size == 0 ? Layout::Plain : Layout(data[0] % 4);
    const QByteArray content(reinterpret_cast<const char*>(data) + (size == 0 ? 0 : 1),
                             qsizetype(size == 0 ? 0 : size - 1));
    lay(layout, content);
    const LanguageDataFile file = LanguageDataFile::read(scratchFile());
    const bool refused = !file.failure.isEmpty();
    if (refused != file.bytes.isEmpty())
        std::abort();
    if (refused && !file.failure.contains(QDir::toNativeSeparators(scratchFile())))
        std::abort();
    const bool fileTaken = layout == Layout::Plain || layout == Layout::LinkToFile;
    if (!fileTaken) {
        if (!refused)
            std::abort();
        return 0;
    }
    const bool sound = isSoundTessdataLayout(content);
    if (refused == sound)
        std::abort();
    if (sound && (file.bytes != content || !readsWithinTheFile(content)))
        std::abort();
    return 0;
}
