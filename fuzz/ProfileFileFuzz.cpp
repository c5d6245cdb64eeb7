// The settings file: any content is parsed, every key of its sections is read, and each value
// read is written back and read again; it must survive as the read rules give it (blanks
// around it dropped, enclosing quotes dropped, at most 2047 characters). A held file must
// answer as a fresh one does.
#include "platform/files/ProfileFile.h"
#include "ScratchFolder.h"

#include <cstdlib>
#include <QByteArray>
#include <QDir>
#include <QFile>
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

void store(const QByteArray& content) {
    QFile file(scratchFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    store(content);
    const QList<Entry> entries = entriesOf(content);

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
    return 0;
}
