#include "platform/files/ProfileFile.h"

#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

struct ProfileText {
    bool fileExists = false;
    QList<QByteArray> lines; // without their line endings
    QByteArray eol = "\r\n";
    bool endsWithNewline = true;
};

ProfileText parse(const QByteArray& content) {
    ProfileText text;
    if (content.isEmpty())
        return text;
    const qsizetype firstNewline = content.indexOf('\n');
    text.eol = (firstNewline > 0 && content[firstNewline - 1] == '\r') || firstNewline < 0
                   ? QByteArray("\r\n")
                   : QByteArray("\n");
    text.endsWithNewline = content.endsWith('\n');
    text.lines = content.split('\n');
    if (text.endsWithNewline)
        text.lines.removeLast();
    for (QByteArray& line : text.lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return text;
}

QByteArray serialize(const ProfileText& text) {
    QByteArray out = text.lines.join(text.eol);
    if (text.endsWithNewline && !text.lines.isEmpty())
        out += text.eol;
    return out;
}

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a header line, or nothing when the line is no header.
std::optional<QByteArray> sectionName(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    return close > 0 ? t.mid(1, close - 1) : t.mid(1);
}

struct KeyLine {
    QByteArray name;
    QByteArray value;
};

std::optional<KeyLine> keyLine(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('['))
        return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return KeyLine{t, QByteArray()};
    return KeyLine{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

// Line range [begin, end) of the body of the first section named `section`, begin being the
// line after its header; nothing when there is no such section.
struct SectionRange {
    qsizetype header;
    qsizetype end;
};

std::optional<SectionRange> findSection(const ProfileText& text, const QByteArray& section) {
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const auto name = sectionName(text.lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < text.lines.size() && !sectionName(text.lines[end]))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const ProfileText& text, const SectionRange& range,
                                 const QByteArray& key) {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto k = keyLine(text.lines[i]);
        if (k && sameName(k->name, key))
            return i;
    }
    return std::nullopt;
}

QByteArray unquoted(QByteArray value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// The file's bytes; nothing when it does not exist. Only a regular file (also behind a link)
// of at most MaxFileBytes is read: a pipe would block the program, a device would never end.
// Anything else that exists raises EFileError naming the file, so a file that cannot be read
// is never taken for a missing one and written over.
std::optional<QByteArray> readFile(const QString& fileName) {
    const auto cannotOpen = [&fileName](const QString& reason) {
        return EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), reason));
    };
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (!info.isFile())
        throw cannotOpen(info.exists() ? QStringLiteral("It is not a regular file.")
                                       : QStringLiteral("It is a link to nothing."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotOpen(file.errorString());
    // At most one byte past the cap, and no more than the file holds: that byte shows a file
    // larger than the cap, also one still growing.
    const QByteArray content = file.read(qMin(file.size(), ProfileFile::MaxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(file.errorString());
    if (content.size() > ProfileFile::MaxFileBytes)
        throw cannotOpen(QStringLiteral("It is larger than the %1 MB a settings file may have.")
                             .arg(ProfileFile::MaxFileBytes / (qint64(1024) * 1024)));
    return content;
}

} // namespace

struct ProfileFile::Text : ProfileText {};

ProfileFile::ProfileFile(QString fileName) : m_fileName(std::move(fileName)) {}

void ProfileFile::hold() {
    m_holding = true;
}

std::shared_ptr<const ProfileFile::Text> ProfileFile::text() const {
    if (m_held)
        return m_held;
    auto text = std::make_shared<Text>();
    if (const auto content = readFile(m_fileName)) {
        static_cast<ProfileText&>(*text) = parse(*content);
        text->fileExists = true;
    }
    if (m_holding)
        m_held = text;
    return text;
}

std::optional<QByteArray> ProfileFile::readValue(const QByteArray& section,
                                                 const QByteArray& key) const {
    const std::shared_ptr<const Text> held = text();
    const ProfileText& text = *held;
    if (!text.fileExists)
        return std::nullopt;
    const auto range = findSection(text, section);
    if (!range)
        return std::nullopt;
    const auto line = findKey(text, *range, key);
    if (!line)
        return std::nullopt;
    return unquoted(keyLine(text.lines[*line])->value).left(MaxValueLength);
}

QByteArray ProfileFile::readString(const QByteArray& section, const QByteArray& key,
                                   const QByteArray& defaultValue) const {
    return readValue(section, key).value_or(defaultValue);
}

void ProfileFile::writeString(const QByteArray& section, const QByteArray& key,
                              const QByteArray& value) {
    Text text = *this->text();

    const auto range = findSection(text, section);
    if (!range) {
        if (!text.lines.isEmpty() && !text.lines.last().trimmed().isEmpty())
            text.lines.append(QByteArray());
        text.lines.append('[' + section + ']');
        text.lines.append(key + '=' + value);
        text.endsWithNewline = true;
    } else if (const auto line = findKey(text, *range, key)) {
        text.lines[*line] = keyLine(text.lines[*line])->name + '=' + value;
    } else {
        // After the last line of the section that holds anything, so blank lines that
        // separate it from the next section stay where they are.
        qsizetype at = range->end;
        while (at > range->header + 1 && text.lines[at - 1].trimmed().isEmpty())
            --at;
        text.lines.insert(at, key + '=' + value);
        if (at == text.lines.size() - 1)
            text.endsWithNewline = true;
    }

    const QString failure = writeFileAtomically(m_fileName, serialize(text));
    if (!failure.isEmpty()) {
        QString message =
            QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(m_fileName));
        // A refused link is said why: the user must see where it points. Any other failure
        // keeps the short text.
        if (failure == linkRefusal(m_fileName))
            message += QStringLiteral(". ") + failure;
        throw EIniFileException(message);
    }
    if (m_holding) {
        text.fileExists = true;
        m_held = std::make_shared<const Text>(std::move(text));
    }
}
