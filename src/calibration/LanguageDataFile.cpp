// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/LanguageDataFile.h"

#include "calibration/TessdataLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString LanguageDataFile::unreadable(const QString& fileName, const QString& reason) {
    return QCoreApplication::translate("LanguageDataFile",
                                       "De taalgegevens voor het lezen van de schaalbalk (%1) zijn "
                                       "onleesbaar: %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

LanguageDataFile LanguageDataFile::read(const QString& fileName) {
    LanguageDataFile data;
    // Only a regular file (also behind a link): a pipe would block the reading thread and a
    // device would never end.
    const QFileInfo info(fileName);
    if (!info.isFile()) {
        data.failure = unreadable(
            fileName, info.exists() ? QCoreApplication::translate("LanguageDataFile",
                                                                  "het is geen gewoon bestand.")
                                    : QCoreApplication::translate(
                                          "LanguageDataFile", "het is een koppeling naar niets."));
        return data;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        data.failure = unreadable(fileName, file.errorString());
        return data;
    }
    // At most one byte past the cap, and no more than the file holds: that byte shows a file
    // larger than the cap, also one still growing.
    QByteArray bytes = file.read(qMin(file.size(), MaxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        data.failure = unreadable(fileName, file.errorString());
    } else if (bytes.size() > MaxFileBytes) {
        data.failure =
            unreadable(fileName, QCoreApplication::translate("LanguageDataFile",
                                                             "het is groter dan de %1 MB die ze "
                                                             "mogen hebben.")
                                     .arg(MaxFileBytes / (qint64(1024) * 1024)));
    } else if (!isSoundTessdataLayout(bytes)) {
        data.failure = unreadable(
            fileName, QCoreApplication::translate("LanguageDataFile", "het is geen heel Tesseract-"
                                                                      "taalbestand (afgebroken of "
                                                                      "beschadigd)."));
    } else {
        data.bytes = std::move(bytes);
    }
    return data;
}
