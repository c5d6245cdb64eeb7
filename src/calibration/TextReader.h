// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <QImage>
#include <QString>

// Reads one line of text off a small picture: a scale bar's label. The build chooses the
// engine (TextReaderFactory*.cpp).
class TextReader {
public:
    virtual ~TextReader() = default;

    // The text of `line`, a picture holding one line of dark text on a light ground; an
    // empty text when nothing could be read.
    virtual QString readLine(const QImage& line) = 0;

    // Why nothing can be read at all (no engine, its language data missing); empty when the
    // reader works.
    virtual QString failure() const = 0;
};

// The reader of this build; none where the build has no text engine. `dataFolders`: where to
// look for the engine's language data first (the program folder), before the system's own
// place.
std::unique_ptr<TextReader> createTextReader(const QStringList& dataFolders);
