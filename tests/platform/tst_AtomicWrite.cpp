// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/AtomicWrite.h"
#include "support/PosixFiles.h"
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Writing through symbolic links: a link to a regular file is written through, anything else
// is refused and nothing where the link points is made or replaced.
class tst_AtomicWrite : public QObject {
    Q_OBJECT
private slots:
    void throughLinks_data();
    void throughLinks();
};

void tst_AtomicWrite::throughLinks_data() {
    QTest::addColumn<QString>("target");  // what the link points to, in another folder
    QTest::addColumn<QString>("refusal"); // empty: written through
    QTest::newRow("regular file") << "file"
                                  << "";
    // Two links in a row: the one written to leads to between.ini, which leads to the regular
    // file.
    QTest::newRow("link to a regular file") << "link"
                                            << "";
    QTest::newRow("named pipe") << "fifo"
                                << "which is not a regular file.";
    QTest::newRow("folder") << "folder"
                            << "which is not a regular file.";
    // No branch of the test makes anything under this name, so the link dangles.
    QTest::newRow("nothing") << "nothing"
                             << "which does not exist.";
}

void tst_AtomicWrite::throughLinks() {
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    if (!hasPosixFiles())
        QSKIP("no symbolic links here");
    TestAppDir program;
    TestAppDir elsewhere;
    // The far end has the same path in each case; only what is put there differs.
    const QString end = elsewhere.path() + "Setup.ini";
    if (target == "file" || target == "link")
        elsewhere.writeFile("Setup.ini", "old");
    else if (target == "fifo")
        QVERIFY(makeNamedPipe(QFile::encodeName(end).constData()));
    else if (target == "folder")
        QVERIFY(QDir().mkdir(end));
    QString pointsTo = end;
    if (target == "link") {
        pointsTo = elsewhere.path() + "between.ini";
        QVERIFY(QFile::link(end, pointsTo));
    }
    const QString link = program.path() + "Setup.ini";
    QVERIFY(QFile::link(pointsTo, link));

    const QString failure = writeFileAtomically(link, "new");

    // Renaming a temporary file onto the link's own path would put a regular file in its place, so
    // the link has to be there still.
    QVERIFY(QFileInfo(link).isSymLink());
    if (refusal.isEmpty()) {
        QCOMPARE(failure, QString());
        QCOMPARE(elsewhere.readFile("Setup.ini"), QByteArray("new"));
    } else {
        // The message names the link's own target, written with the system's separators.
        QCOMPARE(failure,
                 QStringLiteral("It is a link to \"%1\", %2")
                     .arg(QDir::toNativeSeparators(QFileInfo(link).symLinkTarget()), refusal));
        // The pipe or folder is still there, a missing target is still missing, and none has
        // turned into a regular file.
        QCOMPARE(QFileInfo(end).exists(), target != "nothing");
        QCOMPARE(QFileInfo(end).isFile(), false);
    }
    // No temporary file left on either side.
    const auto entries = [](const TestAppDir& dir) {
        // Without QDir::System pipes would be left out of the list, and without QDir::Hidden a
        // temporary file with a leading dot would go unseen.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    QCOMPARE(entries(program), QStringList("Setup.ini"));
    // A missing target leaves the folder empty, the double link has between.ini beside Setup.ini,
    // and the other cases have the one entry.
    QCOMPARE(entries(elsewhere).size(), target == "nothing" ? 0 : target == "link" ? 2 : 1);
}

QTEST_GUILESS_MAIN(tst_AtomicWrite)
#include "tst_AtomicWrite.moc"
