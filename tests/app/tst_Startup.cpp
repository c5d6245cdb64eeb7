// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uRingwacht.h"
#include "settings/SettingsFile.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/InstalledLayout.h"
#include "support/MemoryScreenSource.h"
#include "support/ScopedEnvironment.h"
#include "support/TestAppDir.h"

#include <limits>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

// Starts the form over folders prepared in different ways (empty, with one odd setting,
// unwritable, with bad templates or leftovers, or with no data folder to be found) and checks what
// was reported, read, written and left running. Start-up happens in the form's constructor, so the
// files, the environment and any ErrorRecorder must be in place before the form is made. Timer4
// serves as the sign that start-up ran to its end: it is active after a full start and idle after
// one that stopped.
class tst_Startup : public QObject {
    Q_OBJECT
private slots:
    void firstStart();
    void settingsAtStartup_data();
    void settingsAtStartup();
    void unwritableFolderStopsAtFirstRead();
    void badTemplatesReportedAndStartupGoesOn();
    void strayTemporariesRemovedAtStart();
    void installedWithoutHomeSaysSoAndWritesNothing();
};

// The form is declared last, so it is destroyed before the screen and the folder it works with.
void tst_Startup::firstStart() {
    ErrorRecorder errors;
    TestAppDir dir;
    MemoryScreenSource screen;
    TForm2 form(screen, dir.exeName());

    QCOMPARE(errors.texts(), QStringList());
    // What start-up writes for keys it does not find: each default, in this order, with CRLF line
    // ends. The whole file is compared, so one key more or in another place fails.
    const QByteArray firstKeys("[settings]\r\nicon1=1\r\nicon2=0\r\nicon3=0\r\n"
                               "autozoom=0\r\nautomaximize=1\r\ngridresize=50\r\n"
                               "mousescan=10\r\n");
    QCOMPARE(dir.readIni(), firstKeys);
    // Shown, with what follows the start (the live mode's state restored, the heartbeat):
    // still those keys alone.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Runs the event loop for half a second, long enough for the 200 ms Timer4 to fire and write
    // something if it were to.
    QTest::qWait(500);
    QCOMPARE(dir.readIni(), firstKeys);
    form.hide();
    QCOMPARE(form.settings().folder().path(), dir.path());
    // From here to the scan radius the values are those of the file above, so what was written as
    // a default is also what the program runs with.
    QVERIFY(form.slotStore().searched(Slot::Icon1));
    QVERIFY(!form.slotStore().searched(Slot::Icon2));
    QVERIFY(!form.slotStore().searched(Slot::Icon3));
    QVERIFY(!form.slotStore().autoZoom());
    QVERIFY(form.recapture().autoMaximize());
    QCOMPARE(form.gridRectangle().gridHandle(), 50);
    QCOMPARE(form.scanRun().mouseScanRadius(), 10);
    // The scale has no key in the file; 200 is the form's own start value.
    QCOMPARE(form.mapScale().scaleMeters(), 200);
    QVERIFY(form.recapture().notCaptured());
    QVERIFY(!form.calibration().mapUnknown());
    QVERIFY(ui(form).Timer4->isActive());
    QVERIFY(form.iconPick().pickBitmap().isNull());
    // Indicators follow the flags; slot 1 is on although its template is empty.
    QVERIFY(!ui(form).Shape2->isHidden());
    QVERIFY(ui(form).Shape3->isHidden());
    QVERIFY(ui(form).Shape4->isHidden());
    QVERIFY(ui(form).Shape5->isHidden());
    // No template files exist in the new folder, so no slot has a picture to show.
    for (const Slot slot : DesignerSlots)
        QVERIFY(form.GetIconButton(slot)->glyph().isNull());
    QCOMPARE(ui(form).SpeedButton1->toolTipDuration(), 10000); // a shown hint stays 10 s
    QVERIFY(ui(form).image->view().isNull());
}

void tst_Startup::settingsAtStartup_data() {
    // The one line under [settings]. The other keys are missing, so the remaining columns expect
    // their defaults, unless start-up stopped before reading them.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("searchIcon1");
    QTest::addColumn<bool>("autoMaximize");
    QTest::addColumn<int>("gridHandle");
    QTest::addColumn<int>("mouseScanRadius");
    QTest::addColumn<bool>("heartbeat");
    QTest::addColumn<QByteArray>("fileHolds");

    // Shows the order of reading: icon1 and automaximize already have their defaults, while
    // gridresize and the mousescan after it stay at 0 and the heartbeat does not start. The bad
    // text stays in the file.
    QTest::newRow("gridresize=abc stops start-up")
        << QByteArray("gridresize=abc") << "'abc' is not a valid integer value." << true << true
        << 0 << 0 << false << QByteArray("gridresize=abc\r\n");
    // A key that is there without a value is an error, not a missing key. gridresize, read
    // earlier, has its 50.
    QTest::newRow("mousescan empty")
        << QByteArray("mousescan=") << "'' is not a valid integer value." << true << true << 50 << 0
        << false << QByteArray("mousescan=\r\n");
    // Blanks before the number are accepted, and the line stays as it was written.
    QTest::newRow("mousescan with blanks")
        << QByteArray("mousescan=  12") << QString() << true << true << 50 << 12 << true
        << QByteArray("mousescan=  12\r\n");
    // Unlike other text that is no number, this word counts as no value: nothing is reported, and
    // the default 10 is used and written over it.
    QTest::newRow("mousescan=error") << QByteArray("mousescan=error") << QString() << true << true
                                     << 50 << 10 << true << QByteArray("mousescan=10\r\n");
    // A dollar sign marks a hexadecimal number: $20 is 2 * 16 = 32. The file keeps the hexadecimal
    // spelling.
    QTest::newRow("hex gridresize") << QByteArray("gridresize=$20") << QString() << true << true
                                    << 32 << 10 << true << QByteArray("gridresize=$20\r\n");
    // Both ends of int's range must come through unchanged, with no overflow while the sign and
    // the digits are read.
    QTest::newRow("gridresize at int's lowest")
        << QByteArray("gridresize=-2147483648") << QString() << true << true
        << std::numeric_limits<int>::min() << 10 << true
        << QByteArray("gridresize=-2147483648\r\n");
    QTest::newRow("gridresize at int's highest")
        << QByteArray("gridresize=2147483647") << QString() << true << true
        << std::numeric_limits<int>::max() << 10 << true << QByteArray("gridresize=2147483647\r\n");
    QTest::newRow("automaximize=yes is off")
        << QByteArray("automaximize=yes") << QString() << true << false << 50 << 10 << true
        << QByteArray("automaximize=yes\r\n");
    // Key names are matched without regard to case, and the line keeps its capitals.
    QTest::newRow("ICON1=0 found") << QByteArray("ICON1=0") << QString() << false << true << 50
                                   << 10 << true << QByteArray("ICON1=0\r\n");
    // Only the text 1 switches a slot on. In contrast to automaximize above, the flag is written
    // back, so the file then holds 0.
    QTest::newRow("icon1=true rewritten as 0")
        << QByteArray("icon1=true") << QString() << false << true << 50 << 10 << true
        << QByteArray("icon1=0\r\n");
    // Compared as text: read as a number, 01 would be 1 and switch the slot on.
    QTest::newRow("icon1=01 is off") << QByteArray("icon1=01") << QString() << false << true << 50
                                     << 10 << true << QByteArray("icon1=0\r\n");
}

void tst_Startup::settingsAtStartup() {
    QFETCH(QByteArray, line);
    QFETCH(QString, error);
    QFETCH(bool, searchIcon1);
    QFETCH(bool, autoMaximize);
    QFETCH(int, gridHandle);
    QFETCH(int, mouseScanRadius);
    QFETCH(bool, heartbeat);
    QFETCH(QByteArray, fileHolds);

    ErrorRecorder errors;
    TestAppDir dir;
    dir.writeIni("[settings]\r\n" + line + "\r\n");
    MemoryScreenSource screen;
    TForm2 form(screen, dir.exeName());

    // A null error text means that no message is expected at all; otherwise there must be exactly
    // this one.
    QCOMPARE(errors.texts(), error.isNull() ? QStringList() : QStringList(error));
    QCOMPARE(form.slotStore().searched(Slot::Icon1), searchIcon1);
    QCOMPARE(form.recapture().autoMaximize(), autoMaximize);
    QCOMPARE(form.gridRectangle().gridHandle(), gridHandle);
    QCOMPARE(form.scanRun().mouseScanRadius(), mouseScanRadius);
    QCOMPARE(ui(form).Timer4->isActive(), heartbeat);
    // Looks for the line within the file, since start-up may add the keys that were missing. On
    // failure the whole file is printed.
    QVERIFY2(dir.readIni().contains(fileHolds), dir.readIni().constData());

    // The window opens and runs whatever start-up did.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// Reading a missing key also writes its default, so in a folder that cannot be written start-up
// already fails at the first key.
void tst_Startup::unwritableFolderStopsAtFirstRead() {
    ErrorRecorder errors;
    TestAppDir dir(TestAppDir::Access::Unwritable);
    MemoryScreenSource screen;
    TForm2 form(screen, dir.exeName());

    // The file's name, then the system's reason.
    const QString named =
        QStringLiteral("Unable to write to %1. ").arg(QDir::toNativeSeparators(dir.iniFile()));
    QCOMPARE(errors.texts().size(), 1);
    QVERIFY2(errors.texts().first().startsWith(named), qPrintable(errors.texts().first()));
    // The reason is the system's own text and differs between systems, so only its presence is
    // checked: at least two characters after the name.
    QVERIFY2(errors.texts().first().size() > named.size() + 1, qPrintable(errors.texts().first()));
    QCOMPARE(errors.reports.first().title, QStringLiteral("Tst_startup"));
    // Nothing was read, so even the flags that are on by default are still off here and the grid
    // handle is 0.
    QVERIFY(!form.slotStore().searched(Slot::Icon1));
    QVERIFY(!form.recapture().autoMaximize());
    QCOMPARE(form.gridRectangle().gridHandle(), 0);
    QVERIFY(!ui(form).Timer4->isActive());
    QVERIFY(form.recapture().notCaptured()); // set before the failing step
}

// Template files that cannot be read are named in one box; the slots after them are read and
// the steps after the slots still run.
void tst_Startup::badTemplatesReportedAndStartupGoesOn() {
    ErrorRecorder errors;
    TestAppDir dir;
    // Both values differ from the defaults of 1 and 50, so finding them later proves that the file
    // was read in spite of the bad templates. mousescan is left out on purpose of the checks at
    // the end.
    dir.writeFile("Setup.ini", "[settings]\r\nautomaximize=0\r\ngridresize=20\r\n");
    dir.writeFile("icon1.bmp", "this is no bitmap at all");
    // Only the two letters a bitmap file starts with and nothing after them, so it fails further
    // on than the plain text in icon1.bmp.
    dir.writeFile("icon3.bmp", "BM");
    MemoryScreenSource screen;
    TForm2 form(screen, dir.exeName());

    QCOMPARE(errors.reports.size(), 1);
    const QString text = errors.texts().first();
    // The reason comes first, then the file's full path in quotes, then a blank line. Both files
    // must be named in the single report.
    QVERIFY2(text.startsWith("Bitmap image is not valid.\n\"" +
                             QDir::toNativeSeparators(dir.path() + "icon1.bmp") + "\"\n\n"),
             qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(dir.path() + "icon3.bmp")), qPrintable(text));
    // A template that cannot be read does not switch its slot off: the flag keeps its default.
    QVERIFY(form.slotStore().searched(Slot::Icon1));
    QVERIFY(!form.recapture().autoMaximize());
    QCOMPARE(form.gridRectangle().gridHandle(), 20);
    QCOMPARE(form.scanRun().mouseScanRadius(), 10);
    QVERIFY(ui(form).Timer4->isActive());
    // The missing key was still filled in, so the settings were read to the last one.
    QVERIFY(dir.readIni().contains("mousescan=10"));
}

// Leftovers of writes a killed program left are removed once the folder is known; a young one
// may be another instance's write and stays.
void tst_Startup::strayTemporariesRemovedAtStart() {
    TestAppDir dir;
    // Each is the name of one of the program's files followed by a dot and six characters.
    for (const char* name : {"icon1.bmp.Ab12Cd", "Setup.ini.Ef34Gh", "RingwachtTemp.bmp.Ij56Kl",
                             "icon2-heel.bmp.Qr90St"}) {
        dir.writeFile(name, "left behind");
        QFile file(dir.path() + name);
        // QFile can set a file's time only while the file is open.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Two minutes back makes them old enough to be removed. The file written after this loop
        // keeps the current time and so counts as young.
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120),
                                 QFileDevice::FileModificationTime));
    }
    dir.writeFile("zoom.bmp.Mn78Op", "being written");
    MemoryScreenSource screen;
    TForm2 form(screen, dir.exeName());
    QVERIFY(!dir.exists("icon1.bmp.Ab12Cd"));
    QVERIFY(!dir.exists("Setup.ini.Ef34Gh"));
    QVERIFY(!dir.exists("RingwachtTemp.bmp.Ij56Kl"));
    QVERIFY(!dir.exists("icon2-heel.bmp.Qr90St"));
    QVERIFY(dir.exists("zoom.bmp.Mn78Op"));
}

// An installed program with no absolute home, its XDG_DATA_HOME relative as well: start-up
// names what to set and ends there. Nothing is made, beside the program, in the current
// folder (where the relative values point) or anywhere else, and the program is to end.
void tst_Startup::installedWithoutHomeSaysSoAndWritesNothing() {
    InstalledLayout installed;
    QTemporaryDir current;
    // The working folder belongs to the whole process, so it is kept here to be put back for the
    // tests that follow.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    ScopedEnvironment environment;
    environment.set("HOME", std::nullopt);
    environment.set("XDG_DATA_HOME", QStringLiteral("share"));
    // Where the data folder is found by other means, the case cannot be set up. QSKIP returns at
    // once, so the working folder is put back before it.
    if (!userDataFolder().path.isEmpty()) {
        QDir::setCurrent(before);
        QSKIP("the system's data folder does not come from HOME here");
    }
    ErrorRecorder errors;
    MemoryScreenSource screen;
    {
        TForm2 form(screen, installed.programFile());
        // The form is still made, but says that it has no folder to work in.
        QVERIFY(form.lacksFolder());
        QCOMPARE(errors.texts(),
                 QStringList(QStringLiteral(
                     "The folder for Ringwacht's settings cannot be found: HOME is not set and "
                     "XDG_DATA_HOME (\"share\") is not an absolute path. Set HOME or "
                     "XDG_DATA_HOME to an absolute folder.")));
        QCOMPARE(form.settings().folder().path(), QString());
        QVERIFY(!ui(form).Timer4->isActive()); // no heartbeat: nothing after the folder ran
    }                                          // and nothing when the window goes
    QDir::setCurrent(before);
    const QString entry = QStringLiteral("share/applications/") +
                          QLatin1String(ProgramFolder::AppId) + QStringLiteral(".desktop");
    // The full list of what the installed tree holds, so any file added beside the program would
    // show.
    QCOMPARE(installed.entries(), QStringList({"bin", "share", "share/applications", entry}));
    // Hidden names are included, as a data folder may begin with a dot. A folder named share here
    // would mean that the relative value was used.
    QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    // The path that would come out if the missing HOME were taken as an empty string.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/.local/share/Ringwacht")));
}

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
