// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Settings files for the tests and fuzz targets of the profile file.

// text in UTF-16, little or big endian, after its byte order mark.
QByteArray utf16File(const QString& text, bool bigEndian = false);

// A file "[settings]\r\nicon1=1\r\n" and a comment line that fills it up to `spare` bytes below
// the 1 MiB a settings file may have; in UTF-16 (little endian) when `utf16`. `spare` is even
// for UTF-16.
QByteArray fileNearTheCap(qint64 spare, bool utf16 = false);
