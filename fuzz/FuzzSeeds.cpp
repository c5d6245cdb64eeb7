// SPDX-License-Identifier: GPL-3.0-or-later
// ringwacht_fuzz_seeds <folder>: writes the seed corpora of the fuzz targets into
// <folder>/{bmp,pair,profile,strtoint,scan,scalebar,langdata}: BMP files of every depth,
// run-length coded and with the old core header; pairs of templates and whole icons; settings
// files as the program and a hand edit leave them; numbers in every accepted form and some
// refused ones; a few scan inputs and scale bar pictures; language data files laid out as
// Tesseract's are.
#include "platform/files/BmpFile.h"
#include "support/BmpFixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QtEndian>

namespace {

int g_failures = 0;

// A language data file of `count` parts, those at `present` holding `partBytes` each and the
// others left out, as Tesseract's combine_tessdata lays it; byte-swapped where `swapped`.
QByteArray languageData(quint32 count, const QList<int>& present, int partBytes, bool swapped) {
    const auto ordered = [swapped](auto value) {
        return swapped ? qToBigEndian(value) : qToLittleEndian(value);
    };
    QByteArray data;
    const auto append = [&data](auto value) {
        data.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    append(ordered(count));
    qint64 offset = 4 + 8 * qint64(count);
    for (quint32 i = 0; i < count; ++i) {
        append(ordered(present.contains(int(i)) ? offset : qint64(-1)));
        if (present.contains(int(i)))
            offset += partBytes;
    }
    for (int i = 0; i < present.size() * partBytes; ++i)
        data.append(char('a' + i % 26));
    return data;
}

void write(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ++g_failures;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        qWarning("usage: ringwacht_fuzz_seeds <folder>");
        return 2;
    }
    const QString& out = args[1];

    const QString bmp = out + QStringLiteral("/bmp");
    int n = 0;
    for (int depth : {1, 4, 8})
        write(bmp, QString::number(n++), paletteBmp(16, 16, depth).bytes);
    write(bmp, QString::number(n++), paletteBmp(16, 16, 8, true).bytes);
    write(bmp, QString::number(n++), paletteBmp(13, 7, 8, true).bytes);
    write(bmp, QString::number(n++), paletteBmp(16, 16, 4, false, BmpHeader::Core12).bytes);
    for (int depth : {16, 24, 32})
        write(bmp, QString::number(n++), directBmp(16, 16, depth).bytes);
    write(bmp, QString::number(n++), directBmp(32, 32, 24).bytes);
    write(bmp, QString::number(n++), directBmp(3, 20, 24).bytes);

    // Pairs of a template and a whole icon: taught together, not together, cut short, a
    // template alone.
    const QString pair = out + QStringLiteral("/pair");
    const auto pairInput = [](const QByteArray& icon, const QByteArray& whole) {
        return QByteArray(1, char(icon.size() & 0xff)) + char(icon.size() >> 8) + icon + whole;
    };
    const QImage whole = distinctPixels(32, 32);
    const QByteArray wholeBytes = encodeBmp32(whole);
    const QByteArray middle = encodeBmp32(whole.copy(8, 8, 16, 16));
    n = 0;
    write(pair, QString::number(n++), pairInput(middle, wholeBytes));
    write(pair, QString::number(n++), pairInput(encodeBmp32(distinctPixels(16, 16)), wholeBytes));
    write(pair, QString::number(n++), pairInput(middle, wholeBytes.left(300)));
    write(pair, QString::number(n++), pairInput(middle, encodeBmp32(distinctPixels(48, 48))));
    write(pair, QString::number(n++), pairInput(paletteBmp(16, 16, 8, true).bytes, QByteArray()));

    // The first byte of a settings input is its layout (bits 0-2): 0 a plain file, 1 a link to
    // a file, 2 a file over the size cap, 3 a link to nothing, 4 a file filled up to just below
    // the cap; its encoding (bits 3-4): 0 as it is, 1 after a UTF-8 mark, 2 and 3 UTF-16 little
    // and big endian; its line ends (bits 5-6): 0 as they are, 1 CR, 2 CR LF, 3 the bytes
    // unconverted after the mark.
    const QString profile = out + QStringLiteral("/profile");
    const QByteArray firstStart =
        "[settings]\r\nicon1=1\r\nicon2=0\r\nicon3=0\r\nautozoom=0\r\nautomaximize=1\r\n"
        "gridresize=50\r\nmousescan=10\r\n";
    n = 0;
    for (const char layout : {'\0', '\1', '\2', '\3'})
        write(profile, QString::number(n++), layout + firstStart);
    for (const QByteArray& text :
         {QByteArray("; hand edited\n[Other]\nx=1\n\n[SETTINGS]\n  Fill = \"1\" \nfill_light='90'\n"
                     "editor=\"C:\\Program Files\\Paint\\paint.exe\" /x\n[settings]\nicon1=0\n"),
          QByteArray("mousescan=5\r\n[settings]\r\nkey=\r\n=value\r\nnoequals\r\n"),
          QByteArray("[settings\r\ndebug=1\r\n]\r\nmapThreshhold=$1F4")})
        write(profile, QString::number(n++), '\0' + text);
    const auto layout = [](int place, int encoding, int lineEnds) {
        return char(place | encoding << 3 | lineEnds << 5);
    };
    const QByteArray lfStart = QByteArray(firstStart).replace("\r\n", "\n");
    for (int encoding = 1; encoding < 4; ++encoding)
        for (int lineEnds = 0; lineEnds < 3; ++lineEnds)
            write(profile, QString::number(n++), layout(0, encoding, lineEnds) + lfStart);
    // Just below the cap, 8-bit and UTF-16, with a key to append and a value to lengthen.
    write(profile, QString::number(n++), layout(4, 0, 2) + lfStart + "editor='x'\n");
    write(profile, QString::number(n++), layout(4, 2, 0) + firstStart + "fill_light=9");
    // UTF-16 bytes as they are: an odd number, half a surrogate pair, a value beyond Latin-1.
    write(profile, QString::number(n++), layout(0, 2, 3) + QByteArray("[\0s\0]\0\r", 7));
    write(profile, QString::number(n++),
          layout(0, 3, 3) + QByteArray("\0[\0s\0]\0\n\0a\0=\xd8\0\0\n", 16));
    write(profile, QString::number(n++),
          layout(0, 2, 0) + QByteArray("[settings]\reditor=caf\xc3\xa9 \xe2\x82\xac\r"));

    const QString numbers = out + QStringLiteral("/strtoint");
    n = 0;
    for (const char* text : {"10", "  -2147483648", "+2147483647", "2147483648", "$7FFFFFFF",
                             "0x1f", "X10", "-$80000000", "01", "1 ", "", " ", "abc", "0x"})
        write(numbers, QString::number(n++), text);

    const QString scan = out + QStringLiteral("/scan");
    for (int seed = 0; seed < 8; ++seed) {
        QByteArray input;
        input.append(char(20 + seed))
            .append(char(18 + seed))
            .append(char(6))
            .append(char(seed * 9));
        for (int k = 0; k < 4; ++k)
            input.append(char(16 + seed));
        for (int k = 0; k < 600; ++k)
            input.append(char((k * 37 + seed * 11) & (seed % 2 ? 0x55 : 0xff)));
        write(scan, QString::number(seed), input);
    }
    // Scale bar pictures: width - 1, height - 1, then grey levels; a box on a light ground.
    const QString scalebar = out + QStringLiteral("/scalebar");
    for (int seed = 0; seed < 4; ++seed) {
        const int width = 60 + seed * 20, height = 30, line = 1 + seed % 3, box = 12 + seed;
        const int length = 30 + seed * 15, left = 5, base = 24;
        QByteArray input;
        input.append(char(width - 1)).append(char(height - 1));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inBase = y >= base && y < base + line && x >= left && x < left + length;
                const bool inBorder = y >= base - box && y < base &&
                                      ((x >= left && x < left + line) ||
                                       (x >= left + length - line && x < left + length));
                input.append(char(inBase || inBorder ? 0x33 : 0xf0));
            }
        write(scalebar, QString::number(seed), input);
    }
    // Language data: the first byte is the layout as for a settings file.
    const QString langdata = out + QStringLiteral("/langdata");
    n = 0;
    for (const char layout : {'\0', '\1', '\2', '\3'})
        write(langdata, QString::number(n++),
              layout + languageData(24, {17, 18, 19, 20, 21, 22, 23}, 40, false));
    write(langdata, QString::number(n++), '\0' + languageData(24, {0, 1, 23}, 16, true));
    write(langdata, QString::number(n++), '\0' + languageData(17, {3, 16}, 8, false));
    write(langdata, QString::number(n++), '\0' + languageData(30, {5, 25, 29}, 8, false));
    return g_failures == 0 ? 0 : 1;
}
