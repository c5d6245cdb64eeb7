/*
 * Checks which folder ProgramFolder::forProgram settles on, and that make() creates it. Files are
 * laid out beneath a temporary root, and the program's path and a user data folder are passed in
 * as plain strings, so nothing has to be installed. The table in chosenFolder_data feeds
 * chosenFolder row by row, while madeOnFirstUse walks through an installed layout whose data
 * folder does not exist yet.
 */
#include "settings/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Which folder the program keeps its files in: its own for a build folder or the zip, the
// user's data folder once installed.
class tst_ProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void chosenFolder_data();
    void chosenFolder();
    void madeOnFirstUse();
};

void tst_ProgramFolder::chosenFolder_data() {
    QTest::addColumn<QString>("layout");   // the files laid out beneath a temporary root
    QTest::addColumn<QString>("program");  // the program file, beneath the root
    QTest::addColumn<QString>("userData"); // "" for none
    QTest::addColumn<QString>("expected"); // "<root>" and "<data>" stand for the folders
    const QString entry = QStringLiteral("usr/share/applications/") +
                          QLatin1String(ProgramFolder::AppId) + QStringLiteral(".desktop");
    // The null layout means no file is laid out at all, so the program's own folder is expected
    // although a data folder is given.
    QTest::newRow("a build folder") << QString() << "build/src/ringwacht"
                                    << "data"
                                    << "<root>build/src/";
    QTest::newRow("installed") << entry << "usr/bin/ringwacht"
                               << "data"
                               << "<data>/";
    QTest::newRow("installed, the data folder given with its separator")
        << entry << "usr/bin/ringwacht"
        << "data/"
        << "<data>/";
    QTest::newRow("installed, no data folder known") << entry << "usr/bin/ringwacht"
                                                     << ""
                                                     << "<root>usr/bin/";
    // An applications folder near the program is not enough: the entry must carry the program's
    // own AppId as its name.
    QTest::newRow("another program's entry beside it") << "usr/share/applications/other.desktop"
                                                       << "usr/bin/ringwacht"
                                                       << "data"
                                                       << "<root>usr/bin/";
}

void tst_ProgramFolder::chosenFolder() {
    QFETCH(QString, layout);
    QFETCH(QString, program);
    QFETCH(QString, userData);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QString r = root.path() + QLatin1Char('/');
    if (!layout.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(r + layout).path()));
        QFile entry(r + layout);
        QVERIFY(entry.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(QFileInfo(r + program).path()));
    // An empty userData stays empty here; with r in front it would name the root itself as the
    // data folder.
    const QString data = userData.isEmpty() ? QString() : r + userData;
    const ProgramFolder folder = ProgramFolder::forProgram(r + program, data);
    // The data placeholder expands without a separator and the rows add one, so a folder given as
    // data/ must still yield a path with a single slash.
    expected.replace(QStringLiteral("<root>"), r).replace(QStringLiteral("<data>"), r + "data");
    QCOMPARE(folder.path(), expected);
    QCOMPARE(folder.file(QStringLiteral("Setup.ini")), expected + QStringLiteral("Setup.ini"));
}

void tst_ProgramFolder::madeOnFirstUse() {
    QTemporaryDir root;
    const QString entry = root.path() + QStringLiteral("/share/applications/") +
                          QLatin1String(ProgramFolder::AppId) + QStringLiteral(".desktop");
    QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/bin")));
    const QString data = root.path() + QStringLiteral("/home/.local/share/Ringwacht");
    const ProgramFolder folder =
        ProgramFolder::forProgram(root.path() + QStringLiteral("/bin/ringwacht"), data);
    // Choosing the folder must not create it; it appears with make(), which has to add the missing
    // parents home, .local and share as well.
    QVERIFY(!QFileInfo::exists(data));
    QVERIFY(folder.make());
    QVERIFY(QFileInfo(data).isDir());
    QVERIFY(folder.make()); // already there
    QVERIFY(ProgramFolder::userDataFolder().endsWith(QStringLiteral("Ringwacht")));
}

QTEST_GUILESS_MAIN(tst_ProgramFolder)
#include "tst_ProgramFolder.moc"
