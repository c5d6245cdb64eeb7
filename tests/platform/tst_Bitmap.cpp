// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Exceptions.h"
#include "platform/files/Bitmap.h"
#include "platform/files/BmpFile.h"
#include "support/BmpFixtures.h"
#include "support/PosixFiles.h"
#include "support/SpecialFiles.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Checks reading and writing of BMP files through Bitmap, and decodeBmp once directly. Fixtures
// pair the bytes of a file with the picture they stand for; the tests write those bytes into a
// fresh folder, load them, and compare pixels, saved bytes or the raised message. Broken files are
// made by changing single header fields of a good one. The last tests cover files that must not be
// read at all and a save that is cut off. This helper gives empty bytes when a file cannot be
// opened, so a missing file and an empty one look alike to it.
QByteArray readFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper only: a failed open marks the test as failed, but the caller
// goes on.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class tst_Bitmap : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void pickedTemplateIs32BitFile();
    void emptyBitmap();
    void badFiles_data();
    void badFiles();
    void missingFileNamesIt();
    void skippedRunLengthPixelsAreColourZero();
    void specialFiles_data();
    void specialFiles();
    void failedWriteKeepsTheOldFile();
};

void tst_Bitmap::roundTrip_data() {
    QTest::addColumn<BmpFixture>("fixture");
    QTest::newRow("1 bit") << paletteBmp(16, 16, 1);
    QTest::newRow("4 bits") << paletteBmp(16, 16, 4);
    QTest::newRow("8 bits") << paletteBmp(16, 16, 8);
    QTest::newRow("8 bits run-length") << paletteBmp(16, 16, 8, true);
    // The core header is 12 bytes long instead of 40, so the palette and pixels start elsewhere in
    // the file.
    QTest::newRow("8 bits, 12-byte core header") << paletteBmp(16, 16, 8, false, BmpHeader::Core12);
    QTest::newRow("16 bits") << directBmp(16, 16, 16);
    QTest::newRow("24 bits") << directBmp(16, 16, 24);
    QTest::newRow("32 bits") << directBmp(16, 16, 32);
    QTest::newRow("32 x 32, 24 bits") << directBmp(32, 32, 24);
    // Top-down files store the top row first, the reverse of the usual BMP order; the saved file
    // has to keep that order to match byte for byte.
    QTest::newRow("24 bits, top-down") << directBmp(16, 16, 24, true);
    QTest::newRow("32 bits, top-down, 13 x 7") << directBmp(13, 7, 32, true);
    // 13 pixels of 4 bits take 52 bits, so 7 bytes, and BMP rows are padded to a multiple of 4,
    // here 8.
    QTest::newRow("odd width 13 x 7, 4 bits") << paletteBmp(13, 7, 4);
}

// Every depth reads as the picture it holds, and saving writes the file back byte for byte.
void tst_Bitmap::roundTrip() {
    QFETCH(BmpFixture, fixture);
    TestAppDir dir;
    const QString in = dir.path() + "in.bmp";
    const QString out = dir.path() + "out.bmp";
    writeFile(in, fixture.bytes);

    const Bitmap bitmap = Bitmap::loadFromFile(in);
    QCOMPARE(bitmap.image(), fixture.expected);
    QCOMPARE(bitmap.pixel(0, 0), colorOf(fixture.expected.pixel(0, 0)));
    // Valid columns end at width - 1, so this is the first one outside; the next line tries the
    // row above the top. Both give InvalidColor instead of failing.
    QCOMPARE(bitmap.pixel(bitmap.width(), 0), InvalidColor);
    QCOMPARE(bitmap.pixel(0, -1), InvalidColor);

    bitmap.saveToFile(out);
    QCOMPARE(readFile(out), fixture.bytes);
}

void tst_Bitmap::pickedTemplateIs32BitFile() {
    TestAppDir dir;
    const QString name = dir.path() + "icon1.bmp";
    const QImage pixels = distinctPixels(16, 16, 5);
    Bitmap(pixels).saveToFile(name);

    const QByteArray bytes = readFile(name);
    // 14 bytes of file header, 40 of bitmap header and 16 x 16 pixels of 4 bytes: 14 + 40 + 1024 =
    // 1078, with no palette between.
    QCOMPARE(bytes.size(), 1078);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    // The header fields by offset: 2 holds the file's size, 10 where the pixels start (14 + 40 =
    // 54), 14 the size of the bitmap header and 28 the bits per pixel. All are little-endian.
    QCOMPARE(qFromLittleEndian<uint32_t>(bytes.constData() + 2), 1078u);
    QCOMPARE(qFromLittleEndian<uint32_t>(bytes.constData() + 10), 54u);
    QCOMPARE(qFromLittleEndian<uint32_t>(bytes.constData() + 14), 40u);
    QCOMPARE(qFromLittleEndian<uint16_t>(bytes.constData() + 28), uint16_t(32));
    QCOMPARE(qFromLittleEndian<uint32_t>(bytes.constData() + 30), 0u); // no compression
    // The last row of the file is the top row of the picture: blue, green, red, reserved.
    const QRgb topLeft = pixels.pixel(0, 0);
    // A row takes 16 x 4 = 64 bytes, so the sixteenth starts at 54 + 15 x 64 = 1014.
    const char* top = bytes.constData() + 54 + qsizetype(15) * 64;
    QCOMPARE(uchar(top[0]), uchar(qBlue(topLeft)));
    QCOMPARE(uchar(top[1]), uchar(qGreen(topLeft)));
    QCOMPARE(uchar(top[2]), uchar(qRed(topLeft)));
    QCOMPARE(uchar(top[3]), uchar(0));

    QCOMPARE(Bitmap::loadFromFile(name).image(), pixels);
}

// An empty bitmap is saved as a file of 0 bytes, and such a file loads as an empty bitmap again,
// not as a broken one.
void tst_Bitmap::emptyBitmap() {
    TestAppDir dir;
    const QString name = dir.path() + "zoom.bmp";
    Bitmap().saveToFile(name);
    QVERIFY(QFile::exists(name));
    QCOMPARE(QFileInfo(name).size(), 0);

    const Bitmap read = Bitmap::loadFromFile(name);
    QVERIFY(read.isEmpty());
    QCOMPARE(read.pixel(0, 0), InvalidColor);
    read.saveToFile(dir.path() + "again.bmp");
    QCOMPARE(QFileInfo(dir.path() + "again.bmp").size(), 0);
    // The invalid colour differs from white.
    QVERIFY(InvalidColor != colorOf(qRgb(255, 255, 255)));
}

void tst_Bitmap::badFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // %1: the file's path

    // Each variant below starts as a copy of this sound file, so the field it changes is the one
    // cause of the refusal.
    const QByteArray good = directBmp(16, 16, 24).bytes;
    QByteArray notBm = good;
    notBm[0] = 'X';
    QByteArray badHeaderSize = good;
    // Offset 14 holds the bitmap header's size, which is 40 in the usual files and 12 in the core
    // form.
    qToLittleEndian<uint32_t>(20, badHeaderSize.data() + 14);
    QByteArray badDepth = good;
    qToLittleEndian<uint16_t>(7, badDepth.data() + 28);
    QByteArray rleWithWrongDepth = good;
    // Offset 30 holds the compression; 1 is the run-length code for 8 bits per pixel, which does
    // not fit the 24 bits of this file.
    qToLittleEndian<uint32_t>(1, rleWithWrongDepth.data() + 30);

    const QString invalid = "Bitmap image is not valid";
    const QString cutShort = "Stream read error: \"%1\" ends before its bitmap does";
    QTest::newRow("not BM") << notBm << invalid;
    QTest::newRow("text file") << QByteArray("hello world, this is text") << invalid;
    QTest::newRow("header size 20") << badHeaderSize << invalid;
    QTest::newRow("7 bits per pixel") << badDepth << invalid;
    QTest::newRow("run-length coding at 24 bits") << rleWithWrongDepth << invalid;
    // With run-length code the length of the file says nothing of the picture's size, so a few
    // bytes can announce a huge one. Offsets 18 and 22 hold width and height; 2049 x 2048 is
    // 4,196,352 pixels, just over 2048 x 2048.
    QByteArray huge = paletteBmp(16, 16, 8, true).bytes;
    qToLittleEndian<int32_t>(2049, huge.data() + 18);
    qToLittleEndian<int32_t>(2048, huge.data() + 22);
    QTest::newRow("run-length code announcing 2049 x 2048") << huge << invalid;
    // The literal ends at its zero byte, so the file holds 3 bytes, fewer than the 14 of a file
    // header. The BM at its start makes it a file cut short, not one of another kind.
    QTest::newRow("shorter than its file header") << QByteArray("BM\x10\x00") << cutShort;
    // 30 bytes are the whole file header and 16 of the bitmap header's 40.
    QTest::newRow("header cut") << good.left(30) << cutShort;
    QTest::newRow("pixels cut") << good.left(good.size() - 10) << cutShort;
}

void tst_Bitmap::badFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TestAppDir dir;
    const QString name = dir.path() + "bad.bmp";
    writeFile(name, bytes);
    try {
        Bitmap::loadFromFile(name);
        QFAIL("no error raised");
    } catch (const Exception& e) {
        // arg() is called only where there is a %1 to fill, as Qt warns about a text without one.
        QCOMPARE(e.message(),
                 message.contains("%1") ? message.arg(QDir::toNativeSeparators(name)) : message);
    }
}

void tst_Bitmap::missingFileNamesIt() {
    TestAppDir dir;
    const QString name = dir.path() + "gone.bmp";
    try {
        Bitmap::loadFromFile(name);
        QFAIL("no error raised");
    } catch (const EFileError& e) {
        // Only the start is compared; what follows the file's name is left open.
        QVERIFY2(
            e.message().startsWith(
                QStringLiteral("Cannot open file \"%1\".").arg(QDir::toNativeSeparators(name))),
            qPrintable(e.message()));
    }
}

// Pixels a run-length code never sets (here: the code ends the bitmap at once) take palette
// colour 0, every time, instead of whatever the memory held.
void tst_Bitmap::skippedRunLengthPixelsAreColourZero() {
    QByteArray bytes = paletteBmp(16, 16, 8, true).bytes;
    // Offset 10 tells where the pixels start, so cutting there keeps both headers and the palette
    // and drops all of the code.
    const uint32_t pixelOffset = qFromLittleEndian<uint32_t>(bytes.constData() + 10);
    bytes.truncate(pixelOffset);
    // The length is given because the first byte is zero: taken as a plain C string this would
    // append nothing.
    bytes.append("\x00\x01", 2);                     // end of bitmap
    qToLittleEndian<uint32_t>(2, bytes.data() + 34); // the size of the coded pixels
    // The size at offset 2 has to follow the new length, so that the file is consistent and only
    // the short code is put to the test.
    qToLittleEndian<uint32_t>(uint32_t(bytes.size()), bytes.data() + 2);
    // The palette follows the 14 + 40 bytes of headers. Its entries are stored as blue, green,
    // red, so red is at 54 + 2.
    const auto colourZero = qRgb(uchar(bytes[54 + 2]), uchar(bytes[54 + 1]), uchar(bytes[54]));
    // Leftover memory might hold the right colour once by chance, so the decoding is repeated.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QImage image = decodeBmp(bytes, "rle.bmp");
        QCOMPARE(image.size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(image.pixel(x, y), colourZero);
    }
}

void tst_Bitmap::specialFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString notRegular = "It is not a regular file.";
    const QString tooLarge = "It is larger than the 16 MB a template may have.";
    QTest::newRow("named pipe") << "fifo" << notRegular;
    QTest::newRow("link to /dev/zero") << "zero" << notRegular;
    QTest::newRow("folder") << "folder" << notRegular;
    QTest::newRow("2 GB sparse file") << "sparse" << tooLarge;
    QTest::newRow("one byte over the cap") << "over" << tooLarge;
}

// Only regular files of at most 16 MiB are read: a pipe would hang the program, a device or a
// huge file would read without end. Each is refused at once, naming the file.
void tst_Bitmap::specialFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestAppDir dir;
    const QString name = dir.path() + "icon1.bmp";
    // The cap comes from Bitmap itself, so the row one byte over it follows a change of the limit.
    // A null string means the file was made, any other is the reason to skip.
    const QString skip = makeSpecialFile(kind, name, Bitmap::MaxFileBytes, "BM");
    if (!skip.isNull())
        QSKIP(qPrintable(skip));
    try {
        Bitmap::loadFromFile(name);
        QFAIL("no error raised");
    } catch (const EFileError& e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot open file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(name), reason));
    }
}

// A write that fails halfway (here: the file size limit is hit) leaves the old file as it
// was, not emptied or half written.
void tst_Bitmap::failedWriteKeepsTheOldFile() {
    TestAppDir dir;
    const QString name = dir.path() + "icon1.bmp";
    const QByteArray old = paletteBmp(16, 16, 1).bytes; // well below the limit
    writeFile(name, old);

    if (!FileSizeLimit::supported())
        QSKIP("no file size limit here");
    bool raised = false;
    {
        // The limit lies between the old file's size and the 1078 bytes of the new one, so the
        // write starts and then breaks off. The block ends the limit's life before the checks
        // below.
        FileSizeLimit limit(600);
        try {
            Bitmap(distinctPixels(16, 16)).saveToFile(name); // 1078 bytes
        } catch (const EFileError& e) {
            raised = e.message().startsWith(
                QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(name)));
        }
    }

    QVERIFY(raised);
    QCOMPARE(readFile(name), old);
    // Nothing but the old file is left, so the failed save has cleaned up any temporary file of
    // its own.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("icon1.bmp"));
}

QTEST_GUILESS_MAIN(tst_Bitmap)
#include "tst_Bitmap.moc"
