/*
 * Checks the settings store against an ini file in a folder made for the test, so that both what a
 * call returns and what it leaves on disk are compared. init() supplies the folder and a Setup
 * pointed at it; the data functions then feed in one row at a time. The store fills gaps as it
 * reads: asking for a missing key writes its default, which is why a plain read can change the
 * file and can fail in an unwritable folder. A Setup::Action in scope holds the values steady
 * against outside edits, while the store's own writes still reach the disk.
 */
#include "app/Setup.h"
#include "export/EditorLaunch.h"
#include "platform/Exceptions.h"
#include "support/TestAppDir.h"

#include <QtTest>

class tst_Setup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void keys_data();
    void keys();
    void typedValues_data();
    void typedValues();
    void actionReadsTheFileOnce();
    void actionWritesThrough();
    void unwritableFolder();

private:
    // Held by pointer so that init() can swap in a new folder; m_setup must then be pointed at the
    // new path.
    std::unique_ptr<TestAppDir> m_dir;
    Setup m_setup;
};

// QtTest calls this before each test function and each data row, so a default written by one row
// cannot be found by the next.
void tst_Setup::init() {
    m_dir = std::make_unique<TestAppDir>();
    m_setup = Setup();
    m_setup.setAppDir(m_dir->path());
}

void tst_Setup::keys_data() {
    QTest::addColumn<Setup::Key>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("defaultValue");
    QTest::newRow("icon1") << Setup::Key::Icon1 << "icon1"
                           << "1";
    QTest::newRow("icon2") << Setup::Key::Icon2 << "icon2"
                           << "0";
    QTest::newRow("icon3") << Setup::Key::Icon3 << "icon3"
                           << "0";
    QTest::newRow("autozoom") << Setup::Key::AutoZoom << "autozoom"
                              << "0";
    QTest::newRow("automaximize") << Setup::Key::AutoMaximize << "automaximize"
                                  << "1";
    QTest::newRow("gridresize") << Setup::Key::GridResize << "gridresize"
                                << "50";
    QTest::newRow("mousescan") << Setup::Key::MouseScan << "mousescan"
                               << "10";
    QTest::newRow("fill") << Setup::Key::Fill << "fill"
                          << "1";
    QTest::newRow("fill_light") << Setup::Key::FillLight << "fill_light"
                                << "90";
    QTest::newRow("editor") << Setup::Key::Editor << "editor" << defaultImageEditor();
    QTest::newRow("debug") << Setup::Key::Debug << "debug"
                           << "0";
    QTest::newRow("mapThreshhold") << Setup::Key::MapThreshhold << "mapThreshhold"
                                   << "500";
    QTest::newRow("pixelratio") << Setup::Key::PixelRatio << "pixelratio"
                                << "auto";
}

// Every key with its default; a first read writes the default and returns it.
void tst_Setup::keys() {
    QFETCH(Setup::Key, key);
    QFETCH(QString, name);
    QFETCH(QString, defaultValue);
    QCOMPARE(Setup::keyName(key), name);
    QCOMPARE(Setup::defaultValue(key), defaultValue);
    QCOMPARE(m_setup.text(key), defaultValue);
    // The whole file is compared, so it must hold the key just read and nothing else: for icon1
    // that is the section line and "icon1=1", both ended by CRLF. The text() call has to come
    // first, since it does the writing.
    QCOMPARE(m_dir->readIni(), "[settings]\r\n" + (name + "=" + defaultValue).toLatin1() + "\r\n");
}

void tst_Setup::typedValues_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("integer");
    QTest::addColumn<QString>("error"); // of the integer conversion; empty for none
    QTest::newRow("1") << QByteArray("1") << true << 1 << "";
    QTest::newRow("blanks dropped") << QByteArray("  1  ") << true << 1 << "";
    // A flag needs the text 1 itself once blanks are dropped, while the integer conversion accepts
    // 01 as 1.
    QTest::newRow("01 is no flag") << QByteArray("01") << false << 1 << "";
    QTest::newRow("true is no flag")
        << QByteArray("true") << false << 0 << "'true' is not a valid integer value";
    // The $ marks hexadecimal: 1F is 1 × 16 + 15 = 31.
    QTest::newRow("hex") << QByteArray("$1F") << false << 31 << "";
    QTest::newRow("empty") << QByteArray("") << false << 0 << "'' is not a valid integer value";
}

void tst_Setup::typedValues() {
    QFETCH(QByteArray, line);
    QFETCH(bool, flag);
    QFETCH(int, integer);
    QFETCH(QString, error);
    m_dir->writeIni("[settings]\r\nmousescan=" + line + "\r\n");
    // The flag is checked for the error rows too: text that is no number reads as off and throws
    // nothing.
    QCOMPARE(m_setup.flag(Setup::Key::MouseScan), flag);
    if (error.isEmpty()) {
        QCOMPARE(m_setup.integer(Setup::Key::MouseScan), integer);
        return;
    }
    try {
        m_setup.integer(Setup::Key::MouseScan);
        QFAIL("no conversion error");
    } catch (const EConvertError& e) {
        QCOMPARE(e.message(), error);
    }
}

// Within one action the file is read once: an edit made meanwhile shows at the next action.
void tst_Setup::actionReadsTheFileOnce() {
    m_dir->writeIni("[settings]\r\ndebug=0\r\n");
    {
        const Setup::Action action(m_setup);
        QVERIFY(!m_setup.flag(Setup::Key::Debug));
        m_dir->writeIni("[settings]\r\ndebug=1\r\n");
        QVERIFY(!m_setup.flag(Setup::Key::Debug));
        {
            const Setup::Action nested(m_setup);
            QVERIFY(!m_setup.flag(Setup::Key::Debug));
        }
        // The end of the nested action must not end the outer one, so the value read first still
        // holds.
        QVERIFY(!m_setup.flag(Setup::Key::Debug));
    }
    QVERIFY(m_setup.flag(Setup::Key::Debug));
}

// A default written during an action is in the file and is read back in the same action.
void tst_Setup::actionWritesThrough() {
    m_dir->writeIni("[settings]\r\nfill=1\r\n");
    {
        const Setup::Action action(m_setup);
        QVERIFY(m_setup.flag(Setup::Key::Fill));
        // fill_light is missing, so this read supplies 90 and puts it in the file while the action
        // is still open.
        QCOMPARE(m_setup.integer(Setup::Key::FillLight), 90);
        QCOMPARE(m_dir->readIni(), QByteArray("[settings]\r\nfill=1\r\nfill_light=90\r\n"));
        m_setup.write("settings", "fill_light", "30");
        // write() has to reach the values the action holds as well as the file, or this would
        // still give 90.
        QCOMPARE(m_setup.integer(Setup::Key::FillLight), 30);
    }
    QCOMPARE(m_dir->readIni(), QByteArray("[settings]\r\nfill=1\r\nfill_light=30\r\n"));
}

void tst_Setup::unwritableFolder() {
    TestAppDir locked(TestAppDir::Access::Unwritable);
    Setup setup;
    setup.setAppDir(locked.path());
    // The key is missing, so reading it means writing its default; the failed write comes out of
    // the read as an exception.
    QVERIFY_THROWS_EXCEPTION(EIniFileException, setup.flag(Setup::Key::Icon1));
    const Setup::Action action(setup);
    QVERIFY_THROWS_EXCEPTION(EIniFileException, setup.text(Setup::Key::Debug));
}

QTEST_GUILESS_MAIN(tst_Setup)
#include "tst_Setup.moc"
