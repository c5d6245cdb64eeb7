// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Exceptions.h"
#include "platform/files/ProfileFile.h"
#include "support/PosixFiles.h"
#include "support/ProfileFixtures.h"
#include "support/SpecialFiles.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Checks ProfileFile, which reads and writes single values of an INI file, by comparing whole
// files byte for byte. The rows give the file's content, a key and the expected result; each test
// puts the content into a fresh folder, works through one ProfileFile and then looks at both the
// value and the file. Reading rules come first, then where a write puts its line, then encodings
// and line ends, and last the files and writes that are refused. The declaration lets an optional
// value be a column of test data, where nothing means a missing key.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {
// Stands for no file at all, in contrast to empty content, for which an empty file is written. The
// tests compare with it before they write anything.
const QByteArray Missing = QByteArray("<missing file>");
} // namespace

class tst_ProfileFile : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void encodings_data();
    void encodings();
    void undecodable_data();
    void undecodable();
    void writeRefusals_data();
    void writeRefusals();
    void specialFiles_data();
    void specialFiles();
};

void tst_ProfileFile::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<std::optional<QByteArray>>("expected");

    // A missing key gives no value, while a key with nothing after its = gives an empty one; the
    // rows keep the two apart.
    const std::optional<QByteArray> none;
    auto some = [](const QByteArray& v) { return std::optional<QByteArray>(v); };

    QTest::newRow("missing file") << Missing << QByteArray("settings") << QByteArray("icon1")
                                  << none;
    QTest::newRow("plain") << QByteArray("[settings]\r\nicon1=1\r\n") << QByteArray("settings")
                           << QByteArray("icon1") << some("1");
    QTest::newRow("names ignore case")
        << QByteArray("[SETTINGS]\nICON1=0\n") << QByteArray("settings") << QByteArray("icon1")
        << some("0");
    // Blanks go from both ends of the value, so `=  12  ` reads as 12.
    QTest::newRow("blanks dropped")
        << QByteArray("[settings]\nmousescan=  12  \n") << QByteArray("settings")
        << QByteArray("mousescan") << some("12");
    // Tabs count as blanks too, and they may stand before the header, around the name and around
    // the =.
    QTest::newRow("blanks around name and header")
        << QByteArray("  [settings]  \r\n  icon1   =\t1\r\n") << QByteArray("settings")
        << QByteArray("icon1") << some("1");
    QTest::newRow("double quotes enclosing")
        << QByteArray("[settings]\neditor=\"my editor\"\n") << QByteArray("settings")
        << QByteArray("editor") << some("my editor");
    QTest::newRow("single quotes enclosing")
        << QByteArray("[settings]\neditor='a b'\n") << QByteArray("settings")
        << QByteArray("editor") << some("a b");
    // Quotes are dropped only as a pair around the whole value; a single one at the start is part
    // of the text.
    QTest::newRow("quote not enclosing")
        << QByteArray("[settings]\neditor=\"a b\n") << QByteArray("settings")
        << QByteArray("editor") << some("\"a b");
    QTest::newRow("empty value is not missing")
        << QByteArray("[settings]\nmousescan=\n") << QByteArray("settings")
        << QByteArray("mousescan") << some("");
    QTest::newRow("3000 characters cut to 2047")
        << QByteArray("[settings]\neditor=" + QByteArray(3000, 'a') + "\n")
        << QByteArray("settings") << QByteArray("editor") << some(QByteArray(2047, 'a'));
    QTest::newRow("key of another section")
        << QByteArray("[other]\nicon1=1\n[settings]\n") << QByteArray("settings")
        << QByteArray("icon1") << none;
    // The search ends with the first section whose name matches, ignoring case. The key b is under
    // a second one and counts as missing.
    QTest::newRow("only the first matching section")
        << QByteArray("[settings]\na=1\n[Settings]\nb=2\n") << QByteArray("settings")
        << QByteArray("b") << none;
    QTest::newRow("comment is no key") << QByteArray("[settings]\n;icon1=5\n")
                                       << QByteArray("settings") << QByteArray("icon1") << none;
    // Without a byte order mark the bytes are passed through undecoded, so 0xe9 comes out as it
    // went in.
    QTest::newRow("bytes as they are")
        << QByteArray("[settings]\neditor=caf\xe9\n") << QByteArray("settings")
        << QByteArray("editor") << some("caf\xe9");
}

void tst_ProfileFile::read() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(std::optional<QByteArray>, expected);

    TestAppDir dir;
    if (content != Missing)
        dir.writeIni(content);
    const ProfileFile file(dir.iniFile());
    QCOMPARE(file.readValue(section, key), expected);
    // The default replaces a missing value only: the row with an empty value expects an empty
    // string here, not "dflt".
    QCOMPARE(file.readString(section, key, "dflt"), expected.value_or("dflt"));
}

void tst_ProfileFile::write_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("new file gets CRLF") << Missing << QByteArray("icon1") << QByteArray("1")
                                        << QByteArray("[settings]\r\nicon1=1\r\n");
    QTest::newRow("empty file") << QByteArray("") << QByteArray("icon1") << QByteArray("1")
                                << QByteArray("[settings]\r\nicon1=1\r\n");
    // The line is rebuilt as name=value: the spelling ICON1 stays, but the blanks around the = go.
    // The comment, the other section and the keys nearby are not touched.
    QTest::newRow("replace in its own line, keep the name's spelling")
        << QByteArray("; mine\r\n[other]\r\nx=1\r\n\r\n[settings]\r\nICON1 = 0\r\nfoo=bar\r\n")
        << QByteArray("icon1") << QByteArray("1")
        << QByteArray("; mine\r\n[other]\r\nx=1\r\n\r\n[settings]\r\nICON1=1\r\nfoo=bar\r\n");
    // The new line goes after the last key, before the empty line, so that the gap between the
    // sections stays where it was.
    QTest::newRow("append at the end of its section")
        << QByteArray("[settings]\r\na=1\r\n\r\n[other]\r\nx=1\r\n") << QByteArray("b")
        << QByteArray("2") << QByteArray("[settings]\r\na=1\r\nb=2\r\n\r\n[other]\r\nx=1\r\n");
    QTest::newRow("LF file keeps LF") << QByteArray("[settings]\na=1\n") << QByteArray("b")
                                      << QByteArray("2") << QByteArray("[settings]\na=1\nb=2\n");
    // The last line first gets the end it lacks, LF as in the rest of the file, or the new key
    // would run on in the same line.
    QTest::newRow("no newline at the end")
        << QByteArray("[settings]\na=1") << QByteArray("b") << QByteArray("2")
        << QByteArray("[settings]\na=1\nb=2\n");
    // An empty line sets the new section off from what is before it. A new or empty file gets
    // none, as the first two rows show.
    QTest::newRow("new section after other content")
        << QByteArray("[other]\r\nx=1\r\n") << QByteArray("icon1") << QByteArray("1")
        << QByteArray("[other]\r\nx=1\r\n\r\n[settings]\r\nicon1=1\r\n");
    QTest::newRow("empty section")
        << QByteArray("[settings]\r\n[other]\r\nx=1\r\n") << QByteArray("a") << QByteArray("1")
        << QByteArray("[settings]\r\na=1\r\n[other]\r\nx=1\r\n");
    QTest::newRow("other bytes untouched")
        << QByteArray("[settings]\r\neditor=caf\xe9\r\n") << QByteArray("fill") << QByteArray("1")
        << QByteArray("[settings]\r\neditor=caf\xe9\r\nfill=1\r\n");
}

void tst_ProfileFile::write() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);

    TestAppDir dir;
    if (content != Missing)
        dir.writeIni(content);
    ProfileFile file(dir.iniFile());
    file.writeString("settings", key, value);
    QCOMPARE(dir.readIni(), expected);
    // The value is read back through the same object, so a ProfileFile must not go on answering
    // with what it saw before the write.
    QCOMPARE(file.readValue("settings", key), std::optional<QByteArray>(value));
}

void tst_ProfileFile::encodings_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("read"); // in the system's 8-bit encoding
    QTest::addColumn<QByteArray>("writeKey");
    QTest::addColumn<QByteArray>("writeValue");
    QTest::addColumn<QByteArray>("after");

    const QString cafe = QStringLiteral("caf") + QChar(0xe9);
    // The expected bytes depend on the system's encoding, so they are computed when the test runs
    // instead of being written out.
    const QByteArray cafeRead = cafe.toLocal8Bit();
    const QByteArray bom("\xef\xbb\xbf");

    // Taken as text, the mark would be part of the first line. The header would then not be found,
    // and the write would add another [settings] at the end.
    QTest::newRow("UTF-8 mark: skipped, kept, no second section")
        << bom + "[settings]\r\neditor=caf\xc3\xa9\r\n"
        << QByteArray("editor") << cafeRead << QByteArray("fill") << QByteArray("1")
        << bom + "[settings]\r\neditor=caf\xc3\xa9\r\nfill=1\r\n";
    // A file with nothing but the mark counts as empty: the header follows the mark at once,
    // without an empty line.
    QTest::newRow("UTF-8 mark alone")
        << bom << QByteArray("editor") << QByteArray() << QByteArray("fill") << QByteArray("1")
        << bom + "[settings]\r\nfill=1\r\n";
    QTest::newRow("UTF-16 LE") << utf16File("[settings]\r\neditor=" + cafe + "\r\n")
                               << QByteArray("editor") << cafeRead << QByteArray("fill")
                               << QByteArray("1")
                               << utf16File("[settings]\r\neditor=" + cafe + "\r\nfill=1\r\n");
    // The file holds é in two bytes with the high one first, and the value goes in and out in the
    // system's encoding. The rewritten line loses its indent, blanks and quotes.
    QTest::newRow("UTF-16 BE, LF, a value replaced by one beyond Latin-1")
        << utf16File("[Settings]\n editor = \"" + cafe + "\"\n[other]\nx=1\n", true)
        << QByteArray("EDITOR") << cafeRead << QByteArray("editor")
        << QString(QChar(0x20ac)).toLocal8Bit()
        << utf16File("[Settings]\neditor=" + QString(QChar(0x20ac)) + "\n[other]\nx=1\n", true);
    // The cut counts characters, not bytes: 2047 times é is 4094 bytes in UTF-8. Only the value
    // read is cut; the write of another key keeps all 3000 in the file.
    QTest::newRow("UTF-16: 3000 characters cut to 2047")
        << utf16File("[settings]\r\neditor=" + QString(3000, QChar(0xe9))) << QByteArray("editor")
        << QString(2047, QChar(0xe9)).toLocal8Bit() << QByteArray("fill") << QByteArray("1")
        << utf16File("[settings]\r\neditor=" + QString(3000, QChar(0xe9)) + "\r\nfill=1\r\n");
    // The last line has no end, so it gets one before the empty line and the header. The key x
    // belongs to another section, so the read gives the empty default.
    QTest::newRow("UTF-16: a new section")
        << utf16File("[other]\r\nx=1") << QByteArray("x") << QByteArray() << QByteArray("fill")
        << QByteArray("1") << utf16File("[other]\r\nx=1\r\n\r\n[settings]\r\nfill=1\r\n");
    // The two CRs in a row are the end of icon1's line and an empty line. The new key goes between
    // them, as it does in a CR LF file.
    QTest::newRow("CR line ends") << QByteArray("[settings]\ricon1=1\r\r[other]\rx=1\r")
                                  << QByteArray("icon1") << QByteArray("1") << QByteArray("fill")
                                  << QByteArray("1")
                                  << QByteArray("[settings]\ricon1=1\rfill=1\r\r[other]\rx=1\r");
    // A last line without an end is replaced without gaining one; only a line added after it would
    // need it.
    QTest::newRow("CR, no end after the last line")
        << QByteArray("[settings]\ricon1=1") << QByteArray("icon1") << QByteArray("1")
        << QByteArray("icon1") << QByteArray("0") << QByteArray("[settings]\ricon1=0");
    // The first line ends in CR LF, so that is what c=3 gets when d is added, and what d=4 ends
    // with. The LF after a=1 and the CR after b=2 stay.
    QTest::newRow("mixed ends: each line keeps its own, new ones take the first")
        << QByteArray("[settings]\r\na=1\nb=2\rc=3") << QByteArray("b") << QByteArray("2")
        << QByteArray("d") << QByteArray("4")
        << QByteArray("[settings]\r\na=1\nb=2\rc=3\r\nd=4\r\n");
    // The bytes FF FE mark UTF-16 only at the very start of a file; further on they are an
    // ordinary value.
    QTest::newRow("UTF-16 mark in an 8-bit file's middle is text")
        << QByteArray("[settings]\r\neditor=\xff\xfe\r\n") << QByteArray("editor")
        << QByteArray("\xff\xfe") << QByteArray("fill") << QByteArray("1")
        << QByteArray("[settings]\r\neditor=\xff\xfe\r\nfill=1\r\n");
}

// A Unicode file (a UTF-16 or UTF-8 byte order mark) is read as such and written back in its
// own encoding and mark; a lone CR ends a line as LF and CR LF do, and a write keeps every
// line end.
void tst_ProfileFile::encodings() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, writeKey);
    QFETCH(QByteArray, writeValue);
    QFETCH(QByteArray, after);

    TestAppDir dir;
    dir.writeIni(content);
    ProfileFile file(dir.iniFile());
    QCOMPARE(file.readString("settings", key, QByteArray()), read);
    file.writeString("settings", writeKey, writeValue);
    QCOMPARE(dir.readIni(), after);
    QCOMPARE(file.readValue("settings", writeKey), std::optional<QByteArray>(writeValue));
}

void tst_ProfileFile::undecodable_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // The single byte added after whole two-byte units makes the length odd.
    QTest::newRow("UTF-16 of an odd number of bytes")
        << utf16File("[settings]\r\n") + 'x' << "It is UTF-16 text of an odd number of bytes.";
    // The bytes 00 D8 are the unit D800, the first half of a pair, and a CR follows where the
    // second half should be. The length 6 is given because the literal contains zero bytes.
    QTest::newRow("half a surrogate pair")
        << utf16File("[settings]\r\neditor=") + QByteArray("\x00\xd8\r\x00\n\x00", 6)
        << "It is UTF-16 text with a broken surrogate pair.";
}

namespace {

// A read and then a write of `file` both raise EFileError with exactly `expected`.
void checkRefusedBoth(ProfileFile& file, const QString& expected) {
    // The first round reads, the second writes.
    for (int write = 0; write < 2; ++write) {
        try {
            if (write)
                file.writeString("settings", "icon1", "0");
            else
                file.readValue("settings", "icon1");
            // This returns from the helper only, so the test function goes on, already marked as
            // failed.
            QFAIL("no error raised");
        } catch (const EFileError& e) {
            // The write raises EFileError as well: it is refused on opening the file, unlike the
            // failed saves in writeRefusals, which raise EIniFileException.
            QCOMPARE(e.message(), expected);
        }
    }
}

} // namespace

// A Unicode file that cannot be decoded is refused on reads and writes, and never written.
void tst_ProfileFile::undecodable() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    TestAppDir dir;
    dir.writeIni(content);
    const QString expected = QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(dir.iniFile()), reason);
    ProfileFile file(dir.iniFile());
    checkRefusedBoth(file, expected);
    // Writing back a file that was misread would destroy its text, so the refused write must not
    // have changed a byte.
    QCOMPARE(dir.readIni(), content);
}

void tst_ProfileFile::writeRefusals_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("unwritable");
    QTest::addColumn<int>("sizeLimit"); // bytes any file may grow to; 0 for none
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // What the message says after "Unable to write to <path>. "; "*" for the system's reason,
    // empty when the write succeeds.
    QTest::addColumn<QString>("reason");

    const QString pastTheCap =
        QStringLiteral("The file would grow past the 1 MB a settings file may have.");
    // "fill=1\r\n" is 8 bytes.
    const QByteArray settings("settings");
    // "fill=1\r\n" is 8 bytes, "\r\n[other]\r\nicon1=1\r\n" 20.
    QTest::newRow("a new key up to the cap") << fileNearTheCap(8) << false << 0 << settings
                                             << QByteArray("fill") << QByteArray("1") << "";
    // The argument is the room left below the cap: 7 bytes for a line that takes 8.
    QTest::newRow("a new key one byte past the cap")
        << fileNearTheCap(7) << false << 0 << settings << QByteArray("fill") << QByteArray("1")
        << pastTheCap;
    // There is no room at all, so even one more digit is too much.
    QTest::newRow("a longer value past the cap")
        << fileNearTheCap(0) << false << 0 << settings << QByteArray("icon1") << QByteArray("10")
        << pastTheCap;
    QTest::newRow("a new section past the cap")
        << fileNearTheCap(19) << false << 0 << QByteArray("other") << QByteArray("icon1")
        << QByteArray("1") << pastTheCap;
    // The cap counts bytes as stored: the 8 characters of the new line take 16 bytes in UTF-16,
    // and 14 are free.
    QTest::newRow("UTF-16 past the cap") << fileNearTheCap(14, true) << false << 0 << settings
                                         << QByteArray("fill") << QByteArray("1") << pastTheCap;
    // The file does not exist and the folder does not let it be made. The reason comes from the
    // system, so its wording is not fixed here.
    QTest::newRow("read-only folder")
        << Missing << true << 0 << settings << QByteArray("icon1") << QByteArray("1") << "*";
    // A size limit stands in for the full disk. The old content has 21 bytes, and the new line
    // adds 7 + 500 + 2, so the 530 bytes run into the limit of 100.
    QTest::newRow("full disk") << QByteArray("[settings]\r\nicon1=1\r\n") << false << 100
                               << settings << QByteArray("editor") << QByteArray(500, 'e') << "*";
}

// A write the file cannot take is refused with the file's name and why, and the file stays
// as it was, byte for byte (or missing). A file grown past the cap could not be read again.
void tst_ProfileFile::writeRefusals() {
    QFETCH(QByteArray, content);
    QFETCH(bool, unwritable);
    QFETCH(int, sizeLimit);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, reason);
    if (sizeLimit && !FileSizeLimit::supported())
        QSKIP("no file size limit here");

    TestAppDir dir(unwritable ? TestAppDir::Access::Unwritable : TestAppDir::Access::Writable);
    if (content != Missing)
        dir.writeIni(content);
    ProfileFile file(dir.iniFile());
    QString message;
    try {
        // The pointer makes the limit optional. It goes out of scope with the try block, before
        // the handler and the checks run, so it affects the write alone.
        const std::unique_ptr<FileSizeLimit> limit(sizeLimit ? new FileSizeLimit(sizeLimit)
                                                             : nullptr);
        file.writeString(section, key, value);
    } catch (const EIniFileException& e) {
        message = e.message();
    }
    if (reason.isEmpty()) {
        QCOMPARE(message, QString());
        // The cap itself is still allowed: the write that succeeds fills the file to exactly that
        // size, and the next line shows that it can be read again.
        QCOMPARE(QFileInfo(dir.iniFile()).size(), ProfileFile::MaxFileBytes);
        QCOMPARE(file.readValue(section, key), std::optional<QByteArray>(value));
        return;
    }
    const QString prefix =
        QStringLiteral("Unable to write to %1. ").arg(QDir::toNativeSeparators(dir.iniFile()));
    QVERIFY2(message.startsWith(prefix), qPrintable(message));
    // The system's wording varies, so it is enough that more than two characters follow the
    // prefix.
    if (reason == QLatin1String("*"))
        QVERIFY2(message.size() > prefix.size() + 2, qPrintable(message));
    else
        QCOMPARE(message.mid(prefix.size()), reason);
    // A refused write must not leave a new, empty file behind where there was none.
    if (content == Missing)
        QVERIFY(!dir.iniExists());
    else
        QCOMPARE(dir.readIni(), content);
}

void tst_ProfileFile::specialFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString notRegular = "It is not a regular file.";
    const QString tooLarge = "It is larger than the 1 MB a settings file may have.";
    QTest::newRow("named pipe") << "fifo" << notRegular;
    QTest::newRow("link to /dev/zero") << "zero" << notRegular;
    // The link exists although its target does not. Taking it for a missing file would make a
    // write create the target, somewhere outside the folder.
    QTest::newRow("link to nothing") << "dangling"
                                     << "It is a link to nothing.";
    QTest::newRow("folder") << "folder" << notRegular;
    QTest::newRow("2 GB sparse file") << "sparse" << tooLarge;
    QTest::newRow("one byte over the cap") << "over" << tooLarge;
}

// Only a regular file of at most 1 MiB is read: a pipe would hang the program, a device or a
// huge file would read without end. Anything else that exists is refused at once, naming the
// file, on reads and on writes alike: it is never taken for a missing file and written over.
void tst_ProfileFile::specialFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestAppDir dir;
    // The cap is taken from ProfileFile, so the row one byte over it stays right if the limit
    // changes.
    const QString skip = makeSpecialFile(kind, dir.iniFile(), ProfileFile::MaxFileBytes,
                                         "[settings]\r\nicon1=1\r\n");
    if (!skip.isNull())
        QSKIP(qPrintable(skip));
    const QString expected = QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(dir.iniFile()), reason);
    ProfileFile file(dir.iniFile());
    checkRefusedBoth(file, expected);
    const QFileInfo after(dir.iniFile());
    // isFile() follows links, so a link has to be ruled out separately. Only the two oversized
    // files are regular ones; any other kind that passes here was replaced by the write.
    QCOMPARE(after.isFile() && !after.isSymLink(), kind == "sparse" || kind == "over");
    if (kind == "dangling")
        QVERIFY(!QFileInfo::exists(dir.iniFile() + ".gone")); // nothing made outside
}

QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_ProfileFile.moc"
