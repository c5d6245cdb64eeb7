// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/StrayTemporaries.h"
#include "support/PosixFiles.h"
#include "support/TestAppDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Both tests pass this list. icon3.bmp is left out of it, so a file with a well-formed ending but
// an unlisted base name can be tested.
const QStringList Names{"Setup.ini", "icon2.bmp"};

// A file in the folder, last written `ageMs` ago.
void makeFile(const TestAppDir& dir, const QString& name, qint64 ageMs) {
    dir.writeFile(name, "x");
    // The name is appended without a separator, so dir.path() has to end in one.
    QFile file(dir.path() + name);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Set after the write, which would itself renew the modification time; an ageMs of 120000
    // dates the file two minutes back.
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addMSecs(-ageMs),
                             QFileDevice::FileModificationTime));
}

} // namespace

// The leftovers of atomic writes a killed program left behind: which names are leftovers, and
// that only old regular files of them are removed.
class tst_StrayTemporaries : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void onlyOldLeftoversRemoved();
};

void tst_StrayTemporaries::names_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("stray");
    QTest::newRow("a leftover of the settings") << "Setup.ini.aB3xY9" << true;
    QTest::newRow("a leftover of a template") << "icon2.bmp.000000" << true;
    QTest::newRow("the file itself") << "icon2.bmp" << false;
    QTest::newRow("five characters") << "icon2.bmp.aB3xY" << false;
    QTest::newRow("seven characters") << "icon2.bmp.aB3xY9z" << false;
    QTest::newRow("not a letter or digit") << "icon2.bmp.aB3-Y9" << false;
    QTest::newRow("another name") << "icon3.bmp.aB3xY9" << false;
    // Six valid characters follow the X, so only the missing dot decides this row.
    QTest::newRow("no dot") << "icon2.bmpXaB3xY9" << false;
}

void tst_StrayTemporaries::names() {
    QFETCH(QString, file);
    QFETCH(bool, stray);
    QCOMPARE(isStrayTemporary(file, Names), stray);
}

void tst_StrayTemporaries::onlyOldLeftoversRemoved() {
    TestAppDir dir;
    makeFile(dir, "Setup.ini.old111", 120000);
    // One second past the 60000 ms limit used below.
    makeFile(dir, "icon2.bmp.old222", 61000);
    makeFile(dir, "icon2.bmp.new333", 1000);   // a write that may still go on
    makeFile(dir, "icon3.bmp.old444", 120000); // not one of the names
    makeFile(dir, "Setup.ini", 120000);
    QVERIFY(QDir(dir.path()).mkdir("icon2.bmp.folder"));
    const bool links = hasPosixFiles();
    if (links) {
        makeFile(dir, "target", 120000);
        // "link55" has six characters, so the name fits the pattern. The target is an old regular
        // file, and a check that followed the link would take the link for one too.
        QVERIFY(QFile::link(dir.path() + "target", dir.path() + "icon2.bmp.link55"));
    }

    // The two counted are Setup.ini.old111 and icon2.bmp.old222.
    QCOMPARE(removeStrayTemporaries(dir.path(), Names, 60000), 2);

    QVERIFY(!dir.exists("Setup.ini.old111"));
    QVERIFY(!dir.exists("icon2.bmp.old222"));
    for (const char* kept :
         {"icon2.bmp.new333", "icon3.bmp.old444", "Setup.ini", "icon2.bmp.folder"})
        QVERIFY2(dir.exists(kept), kept);
    if (links) {
        // isSymLink looks at the link itself; the target is checked separately, since removal must
        // not reach through the link either.
        QVERIFY(QFileInfo(dir.path() + "icon2.bmp.link55").isSymLink());
        QVERIFY(dir.exists("target"));
    }
    // QDir takes an empty path as the working directory, so an empty folder must be handled before
    // any listing. The limit of 0 means age is not what keeps the count at zero.
    QCOMPARE(removeStrayTemporaries(QString(), Names, 0), 0); // no folder yet: nothing
}

QTEST_GUILESS_MAIN(tst_StrayTemporaries)
#include "tst_StrayTemporaries.moc"
