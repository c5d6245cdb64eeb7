// SPDX-License-Identifier: GPL-3.0-or-later
// BMP templates: any file is read as the program reads a template; one that loads is saved
// byte for byte, reads back to the same pixels, goes through the 32-bit writer and back
// unchanged, and is then searched for in a capture that holds it, by the scan engine and by the
// plain loop alike.
#include "platform/Exceptions.h"
#include "platform/files/Bitmap.h"
#include "platform/files/BmpFile.h"
#include "ScratchFolder.h"
#include "support/RecordingScanHost.h"
#include "support/ScanOracle.h"

#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

namespace {

const QString& scratchFile() {
    static const QString name = scratchPath(QStringLiteral("icon1.bmp"));
    return name;
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

// An application object, so Qt looks its image plugins up once and not at every read.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(scratchFile());
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(bytes) == bytes.size());
    }
    Bitmap icon;
    try {
        icon = Bitmap::loadFromFile(scratchFile());
    } catch (const EInvalidGraphic&) {
        return 0;
    } catch (const EFileError&) {
        return 0;
    }
    check(icon.encoded() == bytes);
    check(decodeBmp(icon.encoded(), scratchFile()) == icon.image());
    const QByteArray written = encodeBmp32(icon.image());
    check(decodeBmp(written, scratchFile()) == icon.image());
    if (icon.isEmpty() || icon.width() > 64 || icon.height() > 64)
        return 0;

    // The template at (3, 2) of a capture, scanned by the engine and the plain loop.
    QImage capture(icon.width() + 24, icon.height() + 24, QImage::Format_RGB32);
    capture.fill(Qt::white);
    QPainter(&capture).drawImage(3, 2, icon.image());
    RecordingScanHost engine;
    engine.image = capture;
    engine.templates = {icon, Bitmap(), icon, Bitmap()};
    engine.searched = {true, false, true};
    RecordingScanHost oracle = engine;
    const ScanRegion region{-4, capture.width(), -4, capture.height()};
    scanRegion(region, ScanOptions{}, engine);
    scanRegionOracle(region, ScanOptions{}, oracle);
    check(engine.hits == oracle.hits && engine.columns == oracle.columns);
    if (icon.width() >= 13 && icon.height() >= 13)
        check(!engine.hits.isEmpty());
    return 0;
}
