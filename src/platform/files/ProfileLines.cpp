// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ProfileLines.h"

// Cuts a text into lines that each keep their own line end, takes new lines in between them and
// strings them together again. Splitting and joining without an insert gives the same bytes back,
// mixed line ends included.
void ProfileLines::insert(qsizetype at, const QByteArray& text) {
    if (at > 0 && lines[at - 1].end.isEmpty())
        lines[at - 1].end = newLineEnd;
    lines.insert(at, ProfileLine{text, newLineEnd});
}

ProfileLines splitLines(const QByteArray& text) {
    ProfileLines result;
    bool firstEnd = true;
    // The next CR and LF, each found by a search of its own: a file is mostly long lines.
    qsizetype cr = -1;
    qsizetype lf = -1;
    qsizetype start = 0;
    while (start < text.size()) {
        // Each position is searched for again only once start has passed it, and a character not
        // found is set to the text size, so the rest of the text is not scanned anew for every
        // line.
        if (cr < start)
            cr = text.indexOf('\r', start);
        if (lf < start)
            lf = text.indexOf('\n', start);
        if (cr < 0)
            cr = text.size();
        if (lf < 0)
            lf = text.size();
        const qsizetype stop = qMin(cr, lf);
        // In "a\r\nb" cr is 1 and lf is 2, so the end takes 2 bytes; in "a\n\rb" the LF comes
        // first and the two count as separate line ends with an empty line between.
        const qsizetype endLength = stop == text.size() ? 0 : stop == cr && lf == cr + 1 ? 2 : 1;
        ProfileLine line{text.mid(start, stop - start), text.mid(stop, endLength)};
        if (firstEnd && !line.end.isEmpty()) {
            result.newLineEnd = line.end;
            firstEnd = false;
        }
        result.lines.append(std::move(line));
        start = stop + endLength;
    }
    return result;
}

QByteArray joinLines(const ProfileLines& lines) {
    qsizetype size = 0;
    for (const ProfileLine& line : lines.lines)
        size += line.text.size() + line.end.size();
    QByteArray out;
    out.reserve(size);
    for (const ProfileLine& line : lines.lines)
        out += line.text + line.end;
    return out;
}
