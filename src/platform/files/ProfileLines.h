// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// A profile file's text as its lines, each with the line end it had, so that a write leaves
// every line it does not change as it was. A line ends in CR LF, LF or a lone CR.
struct ProfileLine {
    QByteArray text;
    QByteArray end; // "\r\n", "\n", "\r"; empty for a last line without one
};

struct ProfileLines {
    QList<ProfileLine> lines;
    // The end a new line gets: the file's first line end, CR LF for a file without any.
    QByteArray newLineEnd = "\r\n";

    // Puts a line with text before line `at` (at the end for lines.size()). A last line without
    // a line end gets one first.
    void insert(qsizetype at, const QByteArray& text);
};

ProfileLines splitLines(const QByteArray& text);
QByteArray joinLines(const ProfileLines& lines);
