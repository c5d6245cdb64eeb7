// The settings file: any content is parsed, every key of its sections is read, and each value
// read is written back and read again; it must survive as the read rules give it (blanks
// around it dropped, enclosing quotes dropped, at most 2047 characters). A held file must
// answer as a fresh one does.
//
// The first byte says how the file is laid out, so every input also passes the checks made
// when the file is opened: a plain file, a link to a file elsewhere (read and written through,
// the link stays), a file over the size cap, or a link to nothing (both refused on every read
// and write, and nothing is written or created).
#include "platform/Exceptions.h"
#include "platform/files/ProfileFile.h"
#include "ScratchFolder.h"

#include <cstdlib>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

// The value as a read returns a stored `value`.
QByteArray asRead(QByteArray value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(ProfileFile::MaxValueLength);
}

struct Entry {
    QByteArray section;
    QByteArray key;
};

// Section headers and the key names below them, roughly as the file's lines give them.
QList<Entry> entriesOf(const QByteArray& content) {
    QList<Entry> entries;
    QByteArray section;
    for (QByteArray line : content.split('\n')) {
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

enum class Layout { Plain, LinkToFile, OverTheCap, LinkToNothing };

void store(const QString& fileName, const QByteArray& content) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        std::abort();
}

void lay(Layout layout, const QByteArray& content) {
    QFile::remove(scratchFile());
    QFile::remove(linkTarget());
    switch (layout) {
    case Layout::Plain:
        store(scratchFile(), content);
        break;
    case Layout::LinkToFile:
        store(linkTarget(), content);
        if (!QFile::link(linkTarget(), scratchFile()))
            std::abort();
        break;
    case Layout::OverTheCap: {
        store(scratchFile(), content);
        QFile file(scratchFile());
        if (!file.resize(ProfileFile::MaxFileBytes + 1))
            std::abort();
        break;
    }
    case Layout::LinkToNothing:
        if (!QFile::link(linkTarget(), scratchFile()))
            std::abort();
        break;
    }
}

// A file that must be refused: every read and write raises the file's error, and afterwards
// the file is as it was laid and nothing was created where a link points.
void checkRefused(Layout layout, const QList<Entry>& entries) {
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Layout layout = size == 0 ? Layout::Plain : Layout(data[0] % 4);
    const QByteArray content(reinterpret_cast<const char*>(data) + (size == 0 ? 0 : 1),
                             qsizetype(size == 0 ? 0 : size - 1));
    lay(layout, content);
    const QList<Entry> entries = entriesOf(content);
    if (layout == Layout::OverTheCap || layout == Layout::LinkToNothing) {
        checkRefused(layout, entries);
        return 0;
    }

    ProfileFile held(scratchFile());
    held.hold();
    for (const Entry& e : entries) {
        const ProfileFile fresh(scratchFile());
        if (fresh.readValue(e.section, e.key) != held.readValue(e.section, e.key))
            std::abort();
    }

    ProfileFile file(scratchFile());
    for (const Entry& e : entries) {
        const std::optional<QByteArray> value = file.readValue(e.section, e.key);
        if (!value)
            continue; // a line the rules do not take as a key, or a later duplicate section
        file.writeString(e.section, e.key, *value);
        if (file.readValue(e.section, e.key) != asRead(*value))
            std::abort();
        held.writeString(e.section, e.key, *value);
        if (held.readValue(e.section, e.key) != file.readValue(e.section, e.key))
            std::abort();
    }
    if (layout == Layout::LinkToFile && !QFileInfo(scratchFile()).isSymLink())
        std::abort();
    return 0;
}
