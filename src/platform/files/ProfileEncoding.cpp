// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ProfileEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray Utf8Bom("\xef\xbb\xbf");
const QByteArray Utf16LEBom("\xff\xfe");
const QByteArray Utf16BEBom("\xfe\xff");

QByteArray byteOrderMark(ProfileEncoding encoding) {
    switch (encoding) {
    case ProfileEncoding::EightBit:
        break;
    case ProfileEncoding::Utf8:
        return Utf8Bom;
    case ProfileEncoding::Utf16LE:
        return Utf16LEBom;
    case ProfileEncoding::Utf16BE:
        return Utf16BEBom;
    }
    return QByteArray();
}

QStringConverter::Encoding utf16(ProfileEncoding encoding) {
    return encoding == ProfileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                : QStringConverter::Utf16BE;
}

// A mark right after the file's own is text, not a second mark.
QString decodeUtf16(ProfileEncoding encoding, const QByteArray& body) {
    QStringDecoder decoder(utf16(encoding), QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(body);
}

QByteArray encodeUtf16(ProfileEncoding encoding, const QString& text) {
    QStringEncoder encoder(utf16(encoding), QStringConverter::Flag::ConvertInitialBom);
    return encoder.encode(text);
}

// Where the system's 8-bit encoding is UTF-8 (Linux, macOS; Windows set to UTF-8) a UTF-8
// file's bytes are handed over as they stand, also bytes that are no valid UTF-8.
bool systemEncodingIsUtf8() {
    static const bool utf8 = [] {
        const QString sample = QString(QChar(0xe9)) + QChar(0x4e2d);
        return sample.toLocal8Bit() == sample.toUtf8() &&
               QString::fromLocal8Bit(sample.toUtf8()) == sample;
    }();
    return utf8;
}

// UTF-16 holds valid text only: what it is given is made valid UTF-8 first, so what a write
// holds is what the file reads back.
bool passesAsItStands(ProfileEncoding encoding) {
    return encoding == ProfileEncoding::EightBit ||
           (encoding == ProfileEncoding::Utf8 && systemEncodingIsUtf8());
}

} // namespace

std::optional<DecodedProfile> decodeProfile(const QByteArray& content, QString* fault) {
    if (content.startsWith(Utf8Bom))
        return DecodedProfile{ProfileEncoding::Utf8, content.mid(Utf8Bom.size())};
    for (const ProfileEncoding encoding : {ProfileEncoding::Utf16LE, ProfileEncoding::Utf16BE}) {
        if (!content.startsWith(byteOrderMark(encoding)))
            continue;
        const QByteArray body = content.mid(2);
        if (body.size() % 2 != 0) {
            *fault = QStringLiteral("It is UTF-16 text of an odd number of bytes.");
            return std::nullopt;
        }
        const QByteArray text = decodeUtf16(encoding, body).toUtf8();
        // UTF-8 cannot hold half a surrogate pair: such a file would not be written back as it
        // was.
        if (encodeUtf16(encoding, QString::fromUtf8(text)) != body) {
            *fault = QStringLiteral("It is UTF-16 text with a broken surrogate pair.");
            return std::nullopt;
        }
        return DecodedProfile{encoding, text};
    }
    return DecodedProfile{ProfileEncoding::EightBit, content};
}

QByteArray encodeProfile(const DecodedProfile& text) {
    switch (text.encoding) {
    case ProfileEncoding::EightBit:
        return text.text;
    case ProfileEncoding::Utf8:
        return Utf8Bom + text.text;
    case ProfileEncoding::Utf16LE:
    case ProfileEncoding::Utf16BE:
        break;
    }
    return byteOrderMark(text.encoding) + encodeUtf16(text.encoding, QString::fromUtf8(text.text));
}

QByteArray toProfileBytes(ProfileEncoding encoding, const QByteArray& local8Bit) {
    return passesAsItStands(encoding) ? local8Bit : QString::fromLocal8Bit(local8Bit).toUtf8();
}

QByteArray fromProfileBytes(ProfileEncoding encoding, const QByteArray& bytes) {
    return passesAsItStands(encoding) ? bytes : QString::fromUtf8(bytes).toLocal8Bit();
}

QByteArray leftCharacters(ProfileEncoding encoding, const QByteArray& bytes, int characters) {
    if (encoding == ProfileEncoding::EightBit || bytes.size() <= characters)
        return bytes.left(characters);
    QString text = QString::fromUtf8(bytes);
    if (text.size() <= characters)
        return bytes;
    text.truncate(characters);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text.toUtf8();
}
