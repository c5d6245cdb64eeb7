// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

// The encodings a profile file is read in, told apart by its first bytes as the Windows
// private-profile functions tell them: a UTF-16 byte order mark makes a Unicode file, and so
// (here) does a UTF-8 one; anything else is text in the system's 8-bit encoding.
enum class ProfileEncoding { EightBit, Utf8, Utf16LE, Utf16BE };

// A file's text without its byte order mark, in the bytes the parser works on: an 8-bit file's
// bytes as they stand, UTF-8 for a Unicode file.
struct DecodedProfile {
    ProfileEncoding encoding = ProfileEncoding::EightBit;
    QByteArray text;
};

// The text of a file's content; nothing when it cannot be decoded (a UTF-16 body of an odd
// number of bytes or with a broken surrogate pair), and then *fault says why.
std::optional<DecodedProfile> decodeProfile(const QByteArray& content, QString* fault);

// The file's content for text: the byte order mark of its encoding, then text in it.
QByteArray encodeProfile(const DecodedProfile& text);

// Callers hand over and get back bytes in the system's 8-bit encoding; a Unicode file's text is
// UTF-8. These convert between the two (nothing to do for an 8-bit file, nor where the system's
// 8-bit encoding is UTF-8).
QByteArray toProfileBytes(ProfileEncoding encoding, const QByteArray& local8Bit);
QByteArray fromProfileBytes(ProfileEncoding encoding, const QByteArray& bytes);

// bytes cut to at most `characters` characters: bytes for an 8-bit file, Unicode characters
// (UTF-16 code units, a pair never split) for a Unicode one.
QByteArray leftCharacters(ProfileEncoding encoding, const QByteArray& bytes, int characters);
