// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ProfileFile.h"

#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"
#include "platform/files/ProfileEncoding.h"
#include "platform/files/ProfileLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct ProfileText {
    bool fileExists = false;
    ProfileEncoding encoding = ProfileEncoding::EightBit;
    ProfileLines lines;
};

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

std::optional<SectionRange> findSection(const QList<ProfileLine>& lines,
                                        const QByteArray& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].text);
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionName(lines[end].text))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const QList<ProfileLine>& lines, const SectionRange& range,
                                 const QByteArray& key) {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto k = keyLine(lines[i].text);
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

EFileError cannotOpen(const QString& fileName, const QString& reason) {
    return EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(fileName), reason));
}

QString sizeCap() {
    return QStringLiteral("the %1 MB a settings file may have")
        .arg(ProfileFile::MaxFileBytes / (qint64(1024) * 1024));
}

// The file's bytes; nothing when it does not exist. Only a regular file (also behind a link)
// of at most MaxFileBytes is read: a pipe would block the program, a device would never end.
// Anything else that exists raises EFileError naming the file, so a file that cannot be read
// is never taken for a missing one and written over.
std::optional<QByteArray> readFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (!info.isFile())
        throw cannotOpen(fileName, info.exists() ? QStringLiteral("It is not a regular file.")
                                                 : QStringLiteral("It is a link to nothing."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotOpen(fileName, file.errorString());
    // At most one byte past the cap, and no more than the file holds: that byte shows a file
    // larger than the cap, also one still growing.
    const QByteArray content = file.read(qMin(file.size(), ProfileFile::MaxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(fileName, file.errorString());
    if (content.size() > ProfileFile::MaxFileBytes)
        throw cannotOpen(fileName, QStringLiteral("It is larger than %1.").arg(sizeCap()));
    return content;
}

// The file's lines; a file whose text cannot be decoded raises EFileError naming it, so it is
// never written over either.
ProfileText parse(const QString& fileName, const QByteArray& content) {
    QString fault;
    const std::optional<DecodedProfile> decoded = decodeProfile(content, &fault);
    if (!decoded)
        throw cannotOpen(fileName, fault);
    ProfileText text;
    text.fileExists = true;
    text.encoding = decoded->encoding;
    text.lines = splitLines(decoded->text);
    return text;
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
    if (const auto content = readFile(m_fileName))
        static_cast<ProfileText&>(*text) = parse(m_fileName, *content);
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
    const QList<ProfileLine>& lines = text.lines.lines;
    const auto range = findSection(lines, toProfileBytes(text.encoding, section));
    if (!range)
        return std::nullopt;
    const auto line = findKey(lines, *range, toProfileBytes(text.encoding, key));
    if (!line)
        return std::nullopt;
    const QByteArray value = unquoted(keyLine(lines[*line].text)->value);
    return fromProfileBytes(text.encoding, leftCharacters(text.encoding, value, MaxValueLength));
}

QByteArray ProfileFile::readString(const QByteArray& section, const QByteArray& key,
                                   const QByteArray& defaultValue) const {
    return readValue(section, key).value_or(defaultValue);
}

void ProfileFile::writeString(const QByteArray& section, const QByteArray& key,
                              const QByteArray& value) {
    Text text = *this->text();
    const QByteArray sectionText = toProfileBytes(text.encoding, section);
    const QByteArray keyText = toProfileBytes(text.encoding, key);
    const QByteArray valueText = toProfileBytes(text.encoding, value);
    QList<ProfileLine>& lines = text.lines.lines;

    const auto range = findSection(lines, sectionText);
    if (!range) {
        if (!lines.isEmpty() && !lines.last().text.trimmed().isEmpty())
            text.lines.insert(lines.size(), QByteArray());
        text.lines.insert(lines.size(), '[' + sectionText + ']');
        text.lines.insert(lines.size(), keyText + '=' + valueText);
    } else if (const auto line = findKey(lines, *range, keyText)) {
        lines[*line].text = keyLine(lines[*line].text)->name + '=' + valueText;
    } else {
        // After the last line of the section that holds anything, so blank lines that
        // separate it from the next section stay where they are.
        qsizetype at = range->end;
        while (at > range->header + 1 && lines[at - 1].text.trimmed().isEmpty())
            --at;
        text.lines.insert(at, keyText + '=' + valueText);
    }

    const QByteArray content = encodeProfile(DecodedProfile{text.encoding, joinLines(text.lines)});
    const QString message =
        QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(m_fileName));
    // A file the program would make too large to read again is left as it is.
    if (content.size() > MaxFileBytes)
        throw EIniFileException(message +
                                QStringLiteral(". The file would grow past %1.").arg(sizeCap()));
    const QString failure = writeFileAtomically(m_fileName, content);
    if (!failure.isEmpty())
        throw EIniFileException(message + QStringLiteral(". ") + failure);
    if (m_holding) {
        text.fileExists = true;
        m_held = std::make_shared<const Text>(std::move(text));
    }
}
