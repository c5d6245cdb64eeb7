// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: any content is parsed, every key of its sections is read, and each value
// read is written back and read again; it must survive as the read rules give it (blanks
// around it dropped, enclosing quotes dropped, at most 2047 characters) and no line is added.
// A held file must answer as a fresh one does. Then a new key is written: it is read back, or
// the write is refused because the file would grow past the size cap, and then the file is
// as it was, byte for byte. No write ever makes the file larger than the cap.
//
// The first byte says how the file is laid out, so every input also passes the checks made
// when the file is opened. Its low three bits (modulo 5): a plain file, a link to a file
// elsewhere (read and written through, the link stays), a file over the size cap, a link to
// nothing (both refused on every read and write, and nothing is written or created), or a
// plain file filled up to a few bytes below the cap. The next two bits the encoding: the bytes
// as they are, after a UTF-8 byte order mark, or in UTF-16 little or big endian after its
// mark. The next two the line ends: as they are, every LF made a CR or a CR LF, or the bytes
// put after the mark unconverted (a UTF-16 file of an odd length or with half a surrogate
// pair, refused on every read and write, and left as it was).
#include "platform/Exceptions.h"
#include "platform/files/ProfileFile.h"
#include "ScratchFolder.h"
#include "support/ProfileFixtures.h"

#include <cstdlib>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

namespace {

// The first four as FileLayout, in its order; a file near the cap is laid out as a plain one.
enum class Layout { Plain, LinkToFile, OverTheCap, LinkToNothing, NearTheCap };
enum class Encoding { AsTheyAre, Utf8Marked, Utf16LE, Utf16BE };
enum class LineEnds { AsTheyAre, Cr, CrLf, Raw };

struct Input {
    Layout layout = Layout::Plain;
    Encoding encoding = Encoding::AsTheyAre;
    LineEnds lineEnds = LineEnds::AsTheyAre;
    QByteArray text; // what follows the first byte
};

Input inputOf(const uint8_t* data, size_t size) {
    Input input;
    if (size == 0)
        return input;
    input.layout = Layout((data[0] & 7) % 5);
    input.encoding = Encoding((data[0] >> 3) & 3);
    input.lineEnds = LineEnds((data[0] >> 5) & 3);
    input.text = QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    return input;
}

// The encoding the file's first bytes give it.
Encoding encodingOf(const QByteArray& content) {
    if (content.startsWith("\xef\xbb\xbf"))
        return Encoding::Utf8Marked;
    if (content.startsWith("\xff\xfe"))
        return Encoding::Utf16LE;
    if (content.startsWith("\xfe\xff"))
        return Encoding::Utf16BE;
    return Encoding::AsTheyAre;
}

bool isUnicode(Encoding encoding) {
    return encoding != Encoding::AsTheyAre;
}
bool isUtf16(Encoding encoding) {
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
}

// The file's bytes for the input's text.
QByteArray fileBytes(const Input& input, QByteArray text) {
    if (input.lineEnds == LineEnds::Cr)
        text.replace('\n', '\r');
    else if (input.lineEnds == LineEnds::CrLf)
        text.replace("\n", "\r\n");
    const bool raw = input.lineEnds == LineEnds::Raw;
    switch (input.encoding) {
    case Encoding::AsTheyAre:
        return text;
    case Encoding::Utf8Marked:
        return "\xef\xbb\xbf" + text;
    case Encoding::Utf16LE:
        return raw ? "\xff\xfe" + text : utf16File(QString::fromUtf8(text));
    case Encoding::Utf16BE:
        return raw ? "\xfe\xff" + text : utf16File(QString::fromUtf8(text), true);
    }
    return text;
}

// The file filled with a comment line up to a few bytes below the cap (as many as the text's
// length modulo 32).
QByteArray nearTheCap(const Input& input) {
    const qint64 target = ProfileFile::MaxFileBytes - input.text.size() % 32;
    const QByteArray bare = fileBytes(input, input.text + "\n;\n");
    const qint64 unit = isUtf16(input.encoding) && input.lineEnds != LineEnds::Raw ? 2 : 1;
    const qint64 fill = qMax<qint64>(0, (target - bare.size()) / unit);
    return fileBytes(input, input.text + "\n;" + QByteArray(fill, 'x') + "\n");
}

// The value as a read returns a stored `value`, before it is cut to its length.
QByteArray asRead(QByteArray value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// Whether `read` is what a read gives for `stored`: all of it when it fits, else its first
// 2047 characters (bytes in an 8-bit file).
bool readAsStored(Encoding encoding, const QByteArray& read, const QByteArray& stored) {
    const QByteArray whole = asRead(stored);
    if (!isUnicode(encoding))
        return read == whole.left(ProfileFile::MaxValueLength);
    const QString readText = QString::fromUtf8(read);
    const QString wholeText = QString::fromUtf8(whole);
    if (wholeText.size() <= ProfileFile::MaxValueLength)
        return read == whole || readText == wholeText;
    return readText.size() <= ProfileFile::MaxValueLength &&
           readText.size() >= ProfileFile::MaxValueLength - 1 && wholeText.startsWith(readText);
}

// The lines the file's bytes hold: each CR LF, lone CR or LF ends one; UTF-16 is read as
// such after its mark.
qsizetype lineCount(const QByteArray& bytes, Encoding encoding) {
    QString text = QString::fromLatin1(bytes);
    if (isUtf16(encoding)) {
        QStringDecoder decoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE,
                               QStringConverter::Flag::ConvertInitialBom);
        text = decoder.decode(bytes.mid(2));
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.count(QLatin1Char('\n')) + (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')));
}

struct Entry {
    QByteArray section;
    QByteArray key;
};

// Section headers and the key names below them, roughly as the file's lines give them.
QList<Entry> entriesOf(QByteArray text) {
    QList<Entry> entries;
    QByteArray section;
    text.replace('\r', '\n');
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            const qsizetype close = line.lastIndexOf(']');
            section = close > 0 ? line.mid(1, close - 1) : line.mid(1);
        } else if (!line.isEmpty() && !line.startsWith(';')) {
            const qsizetype eq = line.indexOf('=');
            entries.append({section, (eq < 0 ? line : line.left(eq)).trimmed()});
        }
        if (entries.size() >= 16)
            break;
    }
    return entries;
}

const QString& scratchFile() {
    static const QString name = scratchPath(QStringLiteral("Setup.ini"));
    return name;
}

// Where the links point.
const QString& linkTarget() {
    static const QString name = scratchPath(QStringLiteral("elsewhere.ini"));
    return name;
}

QByteArray stored() {
    QFile file(scratchFile());
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// Lays the file out; returns its bytes.
QByteArray lay(const Input& input) {
    const QByteArray content =
        input.layout == Layout::NearTheCap ? nearTheCap(input) : fileBytes(input, input.text);
    // A file near the cap is laid out as a plain one; the other layouts are the shared ones.
    const FileLayout layout =
        input.layout == Layout::NearTheCap ? FileLayout::Plain : FileLayout(int(input.layout));
    layScratchFile(layout, scratchFile(), linkTarget(), content, ProfileFile::MaxFileBytes);
    return content;
}

// A file that must be refused: every read and write raises the file's error, and afterwards
// the file is as it was laid and nothing was created where a link points.
void checkRefused(Layout layout, const QList<Entry>& entries, const QByteArray& content) {
    ProfileFile file(scratchFile());
    const Entry any = entries.isEmpty() ? Entry{"settings", "icon1"} : entries.first();
    bool raised = false;
    try {
        file.readValue(any.section, any.key);
    } catch (const EFileError&) {
        raised = true;
    }
    if (!raised)
        std::abort();
    raised = false;
    try {
        file.writeString(any.section, any.key, "1");
    } catch (const EFileError&) {
        raised = true;
    }
    if (!raised)
        std::abort();
    const QFileInfo info(scratchFile());
    if (layout == Layout::OverTheCap && info.size() != ProfileFile::MaxFileBytes + 1)
        std::abort();
    if (layout == Layout::LinkToNothing && (!info.isSymLink() || QFile::exists(linkTarget())))
        std::abort();
    if ((layout == Layout::Plain || layout == Layout::NearTheCap) && stored() != content)
        std::abort();
}

// Whether the file can be read; only a UTF-16 file of bytes not made from text may be refused.
bool readable(const Input& input, const QByteArray& content) {
    try {
        ProfileFile(scratchFile()).readValue("settings", "icon1");
        return true;
    } catch (const EFileError&) {
        const bool madeFromText = isUtf16(input.encoding) && input.lineEnds != LineEnds::Raw;
        if (!isUtf16(encodingOf(content)) || madeFromText)
            std::abort();
        return false;
    }
}

// Writes value; false when the write is refused, which only the size cap may do, leaving the
// file as it was. A write never makes the file larger than the cap.
bool write(ProfileFile& file, const Entry& e, const QByteArray& value) {
    const QByteArray before = stored();
    try {
        file.writeString(e.section, e.key, value);
    } catch (const EIniFileException& error) {
        const QString expected =
            QStringLiteral("Unable to write to %1. The file would grow past the 1 MB a settings "
                           "file may have.")
                .arg(QDir::toNativeSeparators(scratchFile()));
        if (error.message() != expected || stored() != before)
            std::abort();
        return false;
    }
    if (QFileInfo(scratchFile()).size() > ProfileFile::MaxFileBytes)
        std::abort();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Input input = inputOf(data, size);
    const QByteArray content = lay(input);
    // A file near the cap is a megabyte to read and write again: a few keys are enough there.
    const QList<Entry> entries =
        entriesOf(input.text).mid(0, input.layout == Layout::NearTheCap ? 4 : -1);
    if (input.layout == Layout::OverTheCap || input.layout == Layout::LinkToNothing) {
        checkRefused(input.layout, entries, content);
        return 0;
    }
    if (!readable(input, content)) {
        checkRefused(input.layout, entries, content);
        return 0;
    }

    ProfileFile held(scratchFile());
    held.hold();
    for (const Entry& e : entries) {
        const ProfileFile fresh(scratchFile());
        if (fresh.readValue(e.section, e.key) != held.readValue(e.section, e.key))
            std::abort();
    }

    // Written back, every value reads as it was, and the file keeps its lines and its mark.
    const Encoding encoding = encodingOf(content);
    const qsizetype lines = lineCount(content, encoding);
    ProfileFile file(scratchFile());
    for (const Entry& e : entries) {
        const std::optional<QByteArray> value = file.readValue(e.section, e.key);
        if (!value)
            continue; // a line the rules do not take as a key, or a later duplicate section
        if (!write(file, e, *value))
            continue;
        const std::optional<QByteArray> again = file.readValue(e.section, e.key);
        if (!again || !readAsStored(encoding, *again, *value))
            std::abort();
        if (write(held, e, *value) && held.readValue(e.section, e.key) != again)
            std::abort();
    }
    const QByteArray after = stored();
    if (lineCount(after, encoding) != lines || encodingOf(after) != encoding)
        std::abort();

    // A new key, as long as the text makes it, in the first section.
    const Entry added{entries.isEmpty() ? QByteArray("settings") : entries.first().section,
                      "fuzz_added"};
    const QByteArray value(input.text.size() % 64, 'v');
    ProfileFile fresh(scratchFile());
    if (!fresh.readValue(added.section, added.key) && write(fresh, added, value) &&
        fresh.readValue(added.section, added.key) != value)
        std::abort();
    if (input.layout == Layout::LinkToFile && !QFileInfo(scratchFile()).isSymLink())
        std::abort();
    return 0;
}
