// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>

// An INI file read and written by the rules of the Windows private-profile functions, so a
// file written here stays readable by Windows programs and the other way round:
//  - section and key names are found without regard to case (the first matching section
//    counts); lines starting with ';' are comments;
//  - a value read loses the blanks around it and quotation marks enclosing all of it, and is
//    cut to 2047 characters; "key=" reads as the empty text;
//  - a line ends in CR LF, LF or a lone CR;
//  - a file that starts with a UTF-16 byte order mark (little or big endian) is Unicode text,
//    and so is one that starts with a UTF-8 byte order mark; any other file is text in the
//    system's 8-bit encoding;
//  - a missing file reads like a file without the key; a file that exists is read only when it
//    is a regular file (also behind a link) of at most MaxFileBytes whose text can be decoded
//    (not a UTF-16 body of an odd number of bytes or with half a surrogate pair): anything
//    else, or a file that cannot be read, raises EFileError naming it on every read and every
//    write, so it is never written over;
//  - a write creates the file and the section when missing, replaces the value of an existing
//    key in its own line, appends a new key at the end of its section and leaves every other
//    line as it was, its line end included. New lines end as the file's first line does; a
//    new file gets CRLF. The file keeps its encoding and its byte order mark.
//  - a write that would make the file larger than MaxFileBytes is refused and the file kept
//    as it was: the program could not read it again.
// Values and names are handed over in the system's 8-bit encoding: an 8-bit file's bytes as
// they stand, nothing re-encoded; a Unicode file's text converted to and from it.
//
// A write never leaves a half-written file: the new content goes to a temporary file that is
// renamed over the old one.
//
// Every read opens and parses the file anew, unless the object holds it: then the file is
// read and parsed once, at the first access after hold(), and writes go to the file and to
// what is held.
class ProfileFile {
public:
    static constexpr int MaxValueLength = 2047;
    static constexpr qint64 MaxFileBytes = qint64(1024) * 1024;

    explicit ProfileFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    // Reads and parses the file once for every later read and write of this object.
    void hold();

    // The value of key in section, or nothing when the file, section or key is missing.
    // Raises EFileError for a file that exists and cannot be read (see above).
    std::optional<QByteArray> readValue(const QByteArray& section, const QByteArray& key) const;

    // The value of key in section, or defaultValue when it is missing.
    QByteArray readString(const QByteArray& section, const QByteArray& key,
                          const QByteArray& defaultValue) const;

    // Stores value for key in section. Raises EIniFileException "Unable to write to <path>. "
    // and why (the system's reason, a refused link, the size cap), or the read's EFileError.
    void writeString(const QByteArray& section, const QByteArray& key, const QByteArray& value);

private:
    struct Text;
    std::shared_ptr<const Text> text() const;

    QString m_fileName;
    bool m_holding = false;
    mutable std::shared_ptr<const Text> m_held;
};
