/*
 * Checks how single values are read from and written to INI-style settings files, using real files
 * on disk. The table tests put a row's bytes into a folder of their own, let a ProfileFile on that
 * path read or write one key, and compare the value or the whole file byte for byte. The other
 * tests make a write fail, or put something other than an ordinary settings file at the path, and
 * check the error raised and what is left on disk afterwards. No test depends on another, so their
 * order is free.
 */
#include "platform/Exceptions.h"
#include "platform/files/ProfileFile.h"
#include "support/PosixFiles.h"
#include "support/SpecialFiles.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// The test tables store their cells by Qt metatype, so this type has to be declared before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {
// Stands in a content column for "make no file". Empty content is a case of its own: there the
// file exists with nothing in it.
const QByteArray Missing = QByteArray("<missing file>");
} // namespace

class tst_ProfileFile : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void writeFailureNamesTheFile();
    void failedWriteKeepsTheOldFile();
    void specialFiles_data();
    void specialFiles();
};

void tst_ProfileFile::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<std::optional<QByteArray>>("expected");

    const std::optional<QByteArray> none;
    // A cell must have exactly its column's type, so the plain literals are wrapped into the
    // optional here.
    auto some = [](const QByteArray& v) { return std::optional<QByteArray>(v); };

    QTest::newRow("missing file") << Missing << QByteArray("settings") << QByteArray("icon1")
                                  << none;
    QTest::newRow("plain") << QByteArray("[settings]\r\nicon1=1\r\n") << QByteArray("settings")
                           << QByteArray("icon1") << some("1");
    QTest::newRow("names ignore case")
        << QByteArray("[SETTINGS]\nICON1=0\n") << QByteArray("settings") << QByteArray("icon1")
        << some("0");
    QTest::newRow("blanks dropped")
        << QByteArray("[settings]\nmousescan=  12  \n") << QByteArray("settings")
        << QByteArray("mousescan") << some("12");
    QTest::newRow("blanks around name and header")
        << QByteArray("  [settings]  \r\n  icon1   =\t1\r\n") << QByteArray("settings")
        << QByteArray("icon1") << some("1");
    QTest::newRow("double quotes enclosing")
        << QByteArray("[settings]\neditor=\"my editor\"\n") << QByteArray("settings")
        << QByteArray("editor") << some("my editor");
    QTest::newRow("single quotes enclosing")
        << QByteArray("[settings]\neditor='a b'\n") << QByteArray("settings")
        << QByteArray("editor") << some("a b");
    // Quotes are taken off only as a pair. Here the closing one is lacking, so the opening one
    // stays part of the value.
    QTest::newRow("quote not enclosing")
        << QByteArray("[settings]\neditor=\"a b\n") << QByteArray("settings")
        << QByteArray("editor") << some("\"a b");
    // A key with nothing after the equals sign yields an empty value, not none, so readString must
    // not fall back to its default.
    QTest::newRow("empty value is not missing")
        << QByteArray("[settings]\nmousescan=\n") << QByteArray("settings")
        << QByteArray("mousescan") << some("");
    QTest::newRow("3000 characters cut to 2047")
        << QByteArray("[settings]\neditor=" + QByteArray(3000, 'a') + "\n")
        << QByteArray("settings") << QByteArray("editor") << some(QByteArray(2047, 'a'));
    QTest::newRow("key of another section")
        << QByteArray("[other]\nicon1=1\n[settings]\n") << QByteArray("settings")
        << QByteArray("icon1") << none;
    // Both headers match when case is ignored, but the search ends with the first section: b
    // stands in the second and is not found.
    QTest::newRow("only the first matching section")
        << QByteArray("[settings]\na=1\n[Settings]\nb=2\n") << QByteArray("settings")
        << QByteArray("b") << none;
    QTest::newRow("comment is no key") << QByteArray("[settings]\n;icon1=5\n")
                                       << QByteArray("settings") << QByteArray("icon1") << none;
    // The byte E9 followed by a line end is not valid UTF-8; decoding and encoding the value on
    // the way would change it.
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
    // The default shows up exactly where readValue finds nothing, so one expected column serves
    // both calls.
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
    // Only the matched line is rewritten: "ICON1 = 0" becomes "ICON1=1", with the name's capitals
    // kept and the blanks around the equals sign gone. The comment, the other section and the
    // order of lines stay.
    QTest::newRow("replace in its own line, keep the name's spelling")
        << QByteArray("; mine\r\n[other]\r\nx=1\r\n\r\n[settings]\r\nICON1 = 0\r\nfoo=bar\r\n")
        << QByteArray("icon1") << QByteArray("1")
        << QByteArray("; mine\r\n[other]\r\nx=1\r\n\r\n[settings]\r\nICON1=1\r\nfoo=bar\r\n");
    // The new key goes right after a=1, before the blank line that sets the next section apart.
    QTest::newRow("append at the end of its section")
        << QByteArray("[settings]\r\na=1\r\n\r\n[other]\r\nx=1\r\n") << QByteArray("b")
        << QByteArray("2") << QByteArray("[settings]\r\na=1\r\nb=2\r\n\r\n[other]\r\nx=1\r\n");
    QTest::newRow("LF file keeps LF") << QByteArray("[settings]\na=1\n") << QByteArray("b")
                                      << QByteArray("2") << QByteArray("[settings]\na=1\nb=2\n");
    // The last line has to be ended first, or the two keys would run together as "a=1b=2".
    QTest::newRow("no newline at the end")
        << QByteArray("[settings]\na=1") << QByteArray("b") << QByteArray("2")
        << QByteArray("[settings]\na=1\nb=2\n");
    // A section added after other content is set apart by a blank line; the new and the empty file
    // above get none.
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
    // Read back through the same object, which must see its own write and not an earlier state of
    // the file.
    QCOMPARE(file.readValue("settings", key), std::optional<QByteArray>(value));
}

void tst_ProfileFile::writeFailureNamesTheFile() {
    TestAppDir dir(TestAppDir::Access::Unwritable);
    ProfileFile file(dir.iniFile());
    try {
        file.writeString("settings", "icon1", "1");
        QFAIL("the write did not fail");
    } catch (const EIniFileException& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(dir.iniFile()));
    }
    // The failed write must not leave a new, perhaps empty, settings file behind.
    QVERIFY(!dir.iniExists());
}

void tst_ProfileFile::failedWriteKeepsTheOldFile() {
    if (!FileSizeLimit::supported())
        QSKIP("no file size limit here");
    TestAppDir dir;
    const QByteArray old("[settings]\r\nicon1=1\r\n");
    dir.writeIni(old);
    ProfileFile file(dir.iniFile());
    {
        // The new value of 500 characters cannot fit under this limit, while the old content of 21
        // bytes does. The block ends the limit before the file is read back.
        FileSizeLimit limit(100);
        QVERIFY_THROWS_EXCEPTION(EIniFileException,
                                 file.writeString("settings", "editor", QByteArray(500, 'e')));
    }
    QCOMPARE(dir.readIni(), old);
}

void tst_ProfileFile::specialFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString notRegular = "It is not a regular file.";
    const QString tooLarge = "It is larger than the 1 MB a settings file may have.";
    QTest::newRow("named pipe") << "fifo" << notRegular;
    QTest::newRow("link to /dev/zero") << "zero" << notRegular;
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
    // Returns a null string once the file is made, otherwise the reason why this system cannot
    // make that kind.
    const QString skip = makeSpecialFile(kind, dir.iniFile(), ProfileFile::MaxFileBytes,
                                         "[settings]\r\nicon1=1\r\n");
    if (!skip.isNull())
        QSKIP(qPrintable(skip));
    const QString expected = QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(dir.iniFile()), reason);
    ProfileFile file(dir.iniFile());
    // The first pass reads, the second writes. Both must be refused with the same message, and the
    // read must not have altered what the write then meets.
    for (int write = 0; write < 2; ++write) {
        try {
            if (write)
                file.writeString("settings", "icon1", "0");
            else
                file.readValue("settings", "icon1");
            QFAIL("no error raised");
        } catch (const EFileError& e) {
            QCOMPARE(e.message(), expected);
        }
    }
    const QFileInfo after(dir.iniFile());
    // What stood at the path must still be there. Only "sparse" and "over" are regular files; had
    // the write replaced a pipe, folder or link by a new file, this would be true for them as
    // well. isFile() follows links, hence the second test.
    QCOMPARE(after.isFile() && !after.isSymLink(), kind == "sparse" || kind == "over");
    if (kind == "dangling")
        QVERIFY(!QFileInfo::exists(dir.iniFile() + ".gone")); // nothing made outside
}

QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_ProfileFile.moc"
