// SPDX-License-Identifier: GPL-3.0-or-later
// A slot's pair of files: the input is a template file and a whole icon file (the first two
// bytes, little-endian, give the template's length; the rest is the whole icon). Start-up reads
// them as the program does: it never keeps a whole icon that does not belong to its template,
// a whole icon it could not use is left byte for byte through a save, and a pair it kept reads
// back the same after the save.
#include "platform/files/Bitmap.h"
#include "ScratchFolder.h"
#include "settings/SettingsFile.h"
#include "templates/SlotStore.h"
#include "templates/WholeIconPair.h"

#include <cstdlib>
#include <QCoreApplication>
#include <QFile>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

QByteArray readFile(const QString& name) {
    QFile file(scratchPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const size_t iconSize = qMin(size - 2, size_t(data[0] | (data[1] << 8)));
    const auto* rest = reinterpret_cast<const char*>(data + 2);
    const QByteArray icon(rest, qsizetype(iconSize));
    const QByteArray whole(rest + iconSize, qsizetype(size - 2 - iconSize));
    storeScratchFile(scratchPath(QStringLiteral("icon1.bmp")), icon);
    storeScratchFile(scratchPath(QStringLiteral("icon1-heel.bmp")), whole);

    SettingsFile settings;
    settings.setFolder(ProgramFolder::ofProgramFile(scratchPath(QStringLiteral("ringwacht"))));
    SlotStore store(settings);
    const QList<TemplateLoadFailure> failures = store.startUp();
    const QImage held = store.wholeIconOf(Slot::Icon1);
    check(held.isNull() || wholeIconBelongs(store.templateOf(Slot::Icon1), held));
    check(failures.size() <= 1);
    if (!store.mayWrite(Slot::Icon1))
        return 0;
    store.save();
    check(readFile(QStringLiteral("icon1.bmp")) == icon);
    if (!store.mayWriteWholeIcon(Slot::Icon1))
        check(readFile(QStringLiteral("icon1-heel.bmp")) == whole);

    SlotStore restarted(settings);
    // A whole icon that could not be used and was kept is named again; nothing else is.
    const bool kept = !store.mayWriteWholeIcon(Slot::Icon1);
    check(restarted.startUp().size() == (kept ? 1 : 0));
    check(restarted.templateOf(Slot::Icon1).image() == store.templateOf(Slot::Icon1).image());
    check(restarted.wholeIconOf(Slot::Icon1) == held);
    return 0;
}
