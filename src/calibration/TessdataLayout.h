// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Whether `data` is laid out as a Tesseract language data file (.traineddata): an int32 count
// of parts, then an int64 offset per part (-1 for a part left out), then the parts one after
// the other in that order, the last to the end of the file; little-endian, or all
// byte-swapped, which Tesseract takes too.
//
// Tesseract trusts this table: it sizes each part as the distance to the next offset and
// allocates that much, so offsets that run backwards or past the file abort the program
// (std::length_error, or an allocation of terabytes). A file that passes can still hold a part
// the engine cannot parse: a part cut short it reports, but garbage inside the recogniser's
// own parts (lstm, lstm-unicharset, lstm-recoder) ends in one of its assertions, which no
// check short of its own parser foresees.
bool isSoundTessdataLayout(const QByteArray& data);
