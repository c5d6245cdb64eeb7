// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/TesseractTextReader.h"

#include <QDir>

std::unique_ptr<TextReader> createTextReader(const QStringList& dataFolders) {
    // Each folder given, and a tessdata folder in it (as the Windows package ships the data).
    QStringList folders;
    for (const QString& folder : dataFolders)
        folders << folder << QDir(folder).filePath(QStringLiteral("tessdata"));
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        folders << prefix;
    // The system's own place, where it has one (Debian's for Tesseract 5), set by the build.
    const QString system = QStringLiteral(RINGWACHT_SYSTEM_TESSDATA);
    if (!system.isEmpty())
        folders << system;
    return std::make_unique<TesseractTextReader>(folders);
}
