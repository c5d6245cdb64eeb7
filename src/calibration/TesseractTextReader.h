// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calibration/TextReader.h"

#include <memory>
#include <QByteArray>
#include <QStringList>

namespace tesseract {
class TessBaseAPI;
}

// Tesseract reading a scale bar's label: English language data (eng.traineddata) loaded from
// memory, so a folder name outside the system's code page does no harm; one line of text;
// only the characters of distances (digits, blank, comma, point, and the letters of m, km, ft
// and mi). Colourful pixels (the map showing through a translucent label box) are made white,
// and the picture is turned grey and enlarged until its letters are about 40 pixels high, as
// Tesseract reads best.
class TesseractTextReader : public TextReader {
public:
    // The language data is looked for as eng.traineddata in each folder in turn; the first
    // folder that holds that name decides (LanguageDataFile reads it).
    explicit TesseractTextReader(const QStringList& dataFolders);
    ~TesseractTextReader() override;
    TesseractTextReader(const TesseractTextReader&) = delete;
    TesseractTextReader& operator=(const TesseractTextReader&) = delete;

    QString readLine(const QImage& line) override;
    QString failure() const override { return m_failure; }

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    QByteArray m_data; // the language data, which the engine reads from while it lives
    QString m_failure;
};
