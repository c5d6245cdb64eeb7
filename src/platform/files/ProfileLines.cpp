#include "platform/files/ProfileLines.h"

void ProfileLines::insert(qsizetype at, const QByteArray& text) {
    if (at > 0 && lines[at - 1].end.isEmpty())
        lines[at - 1].end = newLineEnd;
    lines.insert(at, ProfileLine{text, newLineEnd});
}

ProfileLines splitLines(const QByteArray& text) {
    ProfileLines result;
    bool firstEnd = true;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype stop = start;
        while (stop < text.size() && text[stop] != '\n' && text[stop] != '\r')
            ++stop;
        qsizetype endLength = 0;
        if (stop < text.size())
            endLength =
                text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1;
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
    QByteArray out;
    for (const ProfileLine& line : lines.lines)
        out += line.text + line.end;
    return out;
}
