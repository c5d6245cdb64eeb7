#include "calibration/TesseractTextReader.h"

#include <QDir>

std::unique_ptr<TextReader> createTextReader(const QStringList& dataFolders) {
    QStringList folders = dataFolders;
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        folders << prefix;
    // Debian's place for the language data of Tesseract 5.
    folders << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
    return std::make_unique<TesseractTextReader>(folders);
}
