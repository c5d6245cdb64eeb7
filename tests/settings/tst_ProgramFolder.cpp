// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ProgramFolder.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Which folder the program keeps its files in: its own for a build folder or the zip, the
// user's data folder once installed, none for an installed program the system names no data
// folder for.
class tst_ProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void chosenFolder_data();
    void chosenFolder();
    void madeOnFirstUse();
    void dataFolderFromTheEnvironment_data();
    void dataFolderFromTheEnvironment();
};

// An entry counts as installed by where it lies relative to the program: usr/bin/ringwacht goes
// with usr/share/applications beneath the same usr. The last row has the same layout with a
// foreign entry, so the bin folder's name alone does not make a program installed.
void tst_ProgramFolder::chosenFolder_data() {
    QTest::addColumn<QString>("layout");   // the files laid out beneath a temporary root
    QTest::addColumn<QString>("program");  // the program file, beneath the root
    QTest::addColumn<QString>("userData"); // "" for none
    QTest::addColumn<QString>("expected"); // "<root>" and "<data>" stand for the folders;
                                           // "none" for no folder
    const QString entry = QStringLiteral("usr/share/applications/") +
                          QLatin1String(ProgramFolder::AppId) + QStringLiteral(".desktop");
    QTest::newRow("a build folder") << QString() << "build/src/ringwacht"
                                    << "data"
                                    << "<root>build/src/";
    QTest::newRow("installed") << entry << "usr/bin/ringwacht"
                               << "data"
                               << "<data>/";
    // The data folder may come with or without its separator; the path must end in exactly one
    // either way, so "data/" and "data" share the expected "<data>/".
    QTest::newRow("installed, the data folder given with its separator")
        << entry << "usr/bin/ringwacht"
        << "data/"
        << "<data>/";
    // An installed program does not fall back to its own folder when the data folder is unknown;
    // it gets no folder at all.
    QTest::newRow("installed, no data folder known") << entry << "usr/bin/ringwacht"
                                                     << ""
                                                     << "none";
    // An unknown data folder is no obstacle here, as a program without its entry keeps its files
    // beside itself.
    QTest::newRow("a build folder, no data folder known") << QString() << "build/src/ringwacht"
                                                          << ""
                                                          << "<root>build/src/";
    QTest::newRow("another program's entry beside it") << "usr/share/applications/other.desktop"
                                                       << "usr/bin/ringwacht"
                                                       << "data"
                                                       << "<root>usr/bin/";
}

// Builds one row's layout on disk and asks forProgram about it. Only the program's folder is made,
// not the program file, so the choice has to work from the path and the desktop entry alone.
void tst_ProgramFolder::chosenFolder() {
    QFETCH(QString, layout);
    QFETCH(QString, program);
    QFETCH(QString, userData);
    QFETCH(QString, expected);
    QTemporaryDir root;
    // Ends in a separator, so that "<root>build/src/" turns into a full path with no doubled or
    // lost slash.
    const QString r = root.path() + QLatin1Char('/');
    if (!layout.isEmpty()) {
        // QFile::open makes the file but not its parent folders, so they have to come first.
        QVERIFY(QDir().mkpath(QFileInfo(r + layout).path()));
        QFile entry(r + layout);
        // Opening for writing is enough to create the entry. It stays empty, so its existence
        // decides and not its content.
        QVERIFY(entry.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(QFileInfo(r + program).path()));
    // The reason travels with the empty path and must come back unchanged from missing(), which is
    // how the user gets to read it.
    const QString why = QStringLiteral("HOME is not set");
    const UserDataFolder data = userData.isEmpty() ? UserDataFolder{QString(), why}
                                                   : UserDataFolder{r + userData, QString()};
    const ProgramFolder folder = ProgramFolder::forProgram(r + program, data);
    if (expected == QLatin1String("none")) {
        // Nothing to make, nothing to write: the user is told why.
        QVERIFY(!folder.found());
        QCOMPARE(folder.missing(), why);
        QCOMPARE(folder.path(), QString());
        QVERIFY(!folder.make());
        return;
    }
    // Both placeholders are replaced in the fetched copy: "<data>/" becomes the root followed by
    // "data/", while "<root>usr/bin/" becomes the root followed by "usr/bin/".
    expected.replace(QStringLiteral("<root>"), r).replace(QStringLiteral("<data>"), r + "data");
    QVERIFY(folder.found());
    QCOMPARE(folder.path(), expected);
    // The file name is appended straight to the path, which is why path() has to carry its
    // trailing separator.
    QCOMPARE(folder.file(QStringLiteral("Setup.ini")), expected + QStringLiteral("Setup.ini"));
}

// Separates choosing a folder from creating it: an installed program is given a data folder that
// does not exist yet, and it may appear only when make() is called.
void tst_ProgramFolder::madeOnFirstUse() {
    QTemporaryDir root;
    const QString entry = root.path() + QStringLiteral("/share/applications/") +
                          QLatin1String(ProgramFolder::AppId) + QStringLiteral(".desktop");
    QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/bin")));
    // None of the folders from home downwards exists, so make() has to create the whole chain and
    // not just the last one.
    const QString data = root.path() + QStringLiteral("/home/.local/share/Ringwacht");
    const ProgramFolder folder =
        ProgramFolder::forProgram(root.path() + QStringLiteral("/bin/ringwacht"), {data, {}});
    // Must be checked before the first make(): it shows that forProgram itself created nothing.
    QVERIFY(!QFileInfo::exists(data));
    QVERIFY(folder.make());
    QVERIFY(QFileInfo(data).isDir());
    QVERIFY(folder.make()); // already there
    // Asks the real environment of the test run, so just the end of the path is compared; a system
    // that names no data folder at all would fail here.
    QVERIFY(userDataFolder().path.endsWith(QStringLiteral("Ringwacht")));
}

// An optional without a value means the variable is not set, which differs from one set to an
// empty text. The last row depends on that difference.
void tst_ProgramFolder::dataFolderFromTheEnvironment_data() {
    QTest::addColumn<std::optional<QString>>("home");
    QTest::addColumn<std::optional<QString>>("dataHome");
    QTest::addColumn<QString>("expected"); // "" for none
    QTest::newRow("HOME") << std::optional<QString>("/home/me") << std::optional<QString>()
                          << "/home/me/.local/share/Ringwacht";
    // The relative "data" neither becomes the folder nor causes an error; the one beneath HOME is
    // used as if the variable were absent.
    QTest::newRow("a relative XDG_DATA_HOME is ignored")
        << std::optional<QString>("/home/me") << std::optional<QString>("data")
        << "/home/me/.local/share/Ringwacht";
    QTest::newRow("XDG_DATA_HOME")
        << std::optional<QString>() << std::optional<QString>("/srv/d") << "/srv/d/Ringwacht";
    QTest::newRow("HOME set but empty")
        << std::optional<QString>("") << std::optional<QString>() << "";
}

// The data folder the system names, where it follows the XDG rules (not Windows, whose own
// location does not come from HOME).
void tst_ProgramFolder::dataFolderFromTheEnvironment() {
    QFETCH(std::optional<QString>, home);
    QFETCH(std::optional<QString>, dataHome);
    QFETCH(QString, expected);
    ScopedEnvironment environment;
    // Probes the system with both variables gone. Where the XDG rules apply, no folder can be
    // named then; a path that still comes back has another source, and the rows would say nothing
    // about it. The probe has to run before the row's own values are set.
    environment.set("HOME", std::nullopt);
    environment.set("XDG_DATA_HOME", std::nullopt);
    if (!userDataFolder().path.isEmpty())
        QSKIP("the system's data folder does not come from HOME here");
    environment.set("HOME", home);
    environment.set("XDG_DATA_HOME", dataHome);
    const UserDataFolder data = userDataFolder();
    QCOMPARE(data.path, expected);
    // One row expects no folder, the one with an empty HOME, so the message can be spelled out
    // whole. A further row without a folder would need its own reason in the data.
    if (expected.isEmpty())
        QCOMPARE(data.missing, QStringLiteral("The folder for Ringwacht's settings cannot be "
                                              "found: HOME is empty. Set HOME or XDG_DATA_HOME "
                                              "to an absolute folder"));
    else
        QCOMPARE(data.missing, QString());
}

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(tst_ProgramFolder)
#include "tst_ProgramFolder.moc"
