// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/EditorLaunch.h"
#include "platform/Exceptions.h"
#include "settings/SettingsFile.h"
#include "support/ProfileFixtures.h"
#include "support/TestAppDir.h"

#include <QtTest>

// Exercises SettingsFile against a real ini file: names, types and defaults of the keys,
// conversion of their texts, and what happens when a default cannot be written. The tests put
// bytes into the file through m_dir and read them through m_setup, which init() points at the same
// folder. The tests with OneRead check how long a read of the file stays in use and that writes
// made through m_setup are seen at once.
class tst_SettingsFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void keys_data();
    void keys();
    void typedValues_data();
    void typedValues();
    void refusedPixelRatio_data();
    void refusedPixelRatio();
    void missingKeyAtTheCap();
    void actionReadsTheFileOnce();
    void actionWritesThrough();
    void unwritableFolder();

private:
    // Owns the folder m_setup reads from; replacing it must be followed by a new setFolder, as
    // init() does.
    std::unique_ptr<TestAppDir> m_dir;
    SettingsFile m_setup;
};

// Qt Test calls this before every test function and every data row, so each row starts with an
// untouched folder and a SettingsFile that remembers nothing.
void tst_SettingsFile::init() {
    m_dir = std::make_unique<TestAppDir>();
    m_setup = SettingsFile();
    m_setup.setFolder(ProgramFolder::ofProgramFile(m_dir->exeName()));
}

void tst_SettingsFile::keys_data() {
    QTest::addColumn<SettingKey>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<SettingType>("type");
    QTest::addColumn<QString>("defaultValue");
    // The row's tag and the expected name come from one literal, so a failure is reported under
    // the setting's own name.
    const auto row = [](SettingKey key, const char* name, SettingType type, const QString& value) {
        QTest::newRow(name) << key << QString::fromLatin1(name) << type << value;
    };
    row(SettingKey::Icon1, "icon1", SettingType::Flag, "1");
    row(SettingKey::Icon2, "icon2", SettingType::Flag, "0");
    row(SettingKey::Icon3, "icon3", SettingType::Flag, "0");
    row(SettingKey::AutoZoom, "autozoom", SettingType::Flag, "0");
    row(SettingKey::AutoMaximize, "automaximize", SettingType::Flag, "1");
    row(SettingKey::GridResize, "gridresize", SettingType::Integer, "50");
    row(SettingKey::MouseScan, "mousescan", SettingType::Integer, "10");
    row(SettingKey::Fill, "fill", SettingType::Flag, "1");
    row(SettingKey::FillLight, "fill_light", SettingType::Integer, "90");
    // The expected text is asked of the same function the program uses, so no editor's name is
    // fixed here.
    row(SettingKey::Editor, "editor", SettingType::Text, defaultImageEditor());
    row(SettingKey::Debug, "debug", SettingType::Flag, "0");
    // The double h is part of the name in the file; changing it would leave existing entries
    // unread.
    row(SettingKey::MapThreshhold, "mapThreshhold", SettingType::Integer, "500");
    row(SettingKey::PixelRatio, "pixelratio", SettingType::PixelRatio, "auto");
    row(SettingKey::ScaleBar, "scalebar", SettingType::Flag, "1");
    row(SettingKey::Tolerance, "tolerance", SettingType::Integer, "20");
    row(SettingKey::Live, "live", SettingType::Flag, "0");
}

// Every key with its default; a first read writes the default and returns it.
void tst_SettingsFile::keys() {
    QFETCH(SettingKey, key);
    QFETCH(QString, name);
    QFETCH(SettingType, type);
    QFETCH(QString, defaultValue);
    QCOMPARE(settingName(key), name);
    QCOMPARE(settingType(key), type);
    QCOMPARE(settingDefault(key), defaultValue);
    // Has to come before the file is compared, as this read is what creates it.
    QCOMPARE(m_setup.text(key), defaultValue);
    QCOMPARE(m_dir->readIni(), "[settings]\r\n" + (name + "=" + defaultValue).toLatin1() + "\r\n");
}

// The rows read one key both as a flag and as an integer. A flag is true just for the text "1"
// once blanks are dropped, while the integer conversion also takes leading zeros and hexadecimal.
void tst_SettingsFile::typedValues_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("integer");
    QTest::addColumn<QString>("error"); // of the integer conversion; empty for none
    QTest::newRow("1") << QByteArray("1") << true << 1 << "";
    QTest::newRow("blanks dropped") << QByteArray("  1  ") << true << 1 << "";
    QTest::newRow("01 is no flag") << QByteArray("01") << false << 1 << "";
    // The 0 is only a filler: with an error text given, the integer is not compared.
    QTest::newRow("true is no flag")
        << QByteArray("true") << false << 0 << "'true' is not a valid integer value";
    // The dollar sign marks hexadecimal: 1 * 16 + 15 = 31.
    QTest::newRow("hex") << QByteArray("$1F") << false << 31 << "";
    QTest::newRow("empty") << QByteArray("") << false << 0 << "'' is not a valid integer value";
}

void tst_SettingsFile::typedValues() {
    QFETCH(QByteArray, line);
    QFETCH(bool, flag);
    QFETCH(int, integer);
    QFETCH(QString, error);
    m_dir->writeIni("[settings]\r\nmousescan=" + line + "\r\n");
    QCOMPARE(m_setup.flag(SettingKey::MouseScan), flag);
    if (error.isEmpty()) {
        QCOMPARE(m_setup.integer(SettingKey::MouseScan), integer);
        return;
    }
    // Caught by hand because the message matters too, not just the type. QFAIL is reached only if
    // nothing was thrown.
    try {
        m_setup.integer(SettingKey::MouseScan);
        QFAIL("no conversion error");
    } catch (const EConvertError& e) {
        QCOMPARE(e.message(), error);
    }
}

void tst_SettingsFile::refusedPixelRatio_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("nan") << QByteArray("nan");
    QTest::newRow("fraction") << QByteArray("1.5");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("above 8") << QByteArray("9");
}

// Every text the pixel ratio refuses is reported with the setting's name and what it takes.
void tst_SettingsFile::refusedPixelRatio() {
    QFETCH(QByteArray, line);
    m_dir->writeIni("[settings]\r\npixelratio=" + line + "\r\n");
    try {
        m_setup.pixelRatio(SettingKey::PixelRatio);
        QFAIL("no conversion error");
    } catch (const EConvertError& e) {
        // The refused text is quoted as it stands in the file: 1.5 gives "'1.5' is not a valid
        // pixelratio: ...", and an empty value gives a pair of quotes with nothing between.
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid pixelratio: auto or a whole "
                                             "number from 1 to 8")
                                  .arg(QString::fromLatin1(line)));
    }
}

// A file at its size cap is not pushed past it by the default a read of a missing key writes:
// that read fails with the write's error, the file stays as it was, and the keys it holds
// are still read.
void tst_SettingsFile::missingKeyAtTheCap() {
    // The content must lack fill, so that its default has to be written, and must hold icon1=1 for
    // the last check.
    const QByteArray full = fileNearTheCap(0);
    m_dir->writeIni(full);
    try {
        m_setup.flag(SettingKey::Fill);
        QFAIL("the default was written");
    } catch (const EIniFileException& e) {
        // Only the start is compared, which leaves the reason after the path free.
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to %1. ")
                                            .arg(QDir::toNativeSeparators(m_dir->iniFile()))),
                 qPrintable(e.message()));
    }
    // Byte for byte the same, so the failed write neither cut the file short nor added a part of
    // the line.
    QCOMPARE(m_dir->readIni(), full);
    QVERIFY(m_setup.flag(SettingKey::Icon1));
}

// Within one action the file is read once: an edit made meanwhile shows at the next action.
void tst_SettingsFile::actionReadsTheFileOnce() {
    m_dir->writeIni("[settings]\r\ndebug=0\r\n");
    {
        const SettingsFile::OneRead action(m_setup);
        QVERIFY(!m_setup.flag(SettingKey::Debug));
        // Written past m_setup, as another program would do it, so the running action cannot know
        // of it.
        m_dir->writeIni("[settings]\r\ndebug=1\r\n");
        QVERIFY(!m_setup.flag(SettingKey::Debug));
        {
            // An inner action joins the outer one. It must not read the file afresh when it
            // starts, nor end the outer action when it goes out of scope, which the check after
            // the block shows.
            const SettingsFile::OneRead nested(m_setup);
            QVERIFY(!m_setup.flag(SettingKey::Debug));
        }
        QVERIFY(!m_setup.flag(SettingKey::Debug));
    }
    // The outer action has ended with its block, so this read goes to the file again and finds 1.
    QVERIFY(m_setup.flag(SettingKey::Debug));
}

// A default written during an action is in the file and is read back in the same action.
void tst_SettingsFile::actionWritesThrough() {
    m_dir->writeIni("[settings]\r\nfill=1\r\n");
    {
        const SettingsFile::OneRead action(m_setup);
        // Reads the file into the action before fill_light is added, so the next reads depend on
        // the write being noted there too.
        QVERIFY(m_setup.flag(SettingKey::Fill));
        QCOMPARE(m_setup.integer(SettingKey::FillLight), 90);
        // Checked while the action still runs: the default is in the file right away, not held
        // back until the end.
        QCOMPARE(m_dir->readIni(), QByteArray("[settings]\r\nfill=1\r\nfill_light=90\r\n"));
        // Unlike an edit from outside, a write through m_setup shows within the same action.
        m_setup.write("settings", "fill_light", "30");
        QCOMPARE(m_setup.integer(SettingKey::FillLight), 30);
    }
    // The end of the action puts nothing older back over the value written last.
    QCOMPARE(m_dir->readIni(), QByteArray("[settings]\r\nfill=1\r\nfill_light=30\r\n"));
}

// Uses a SettingsFile of its own on a locked folder. The missing key's default cannot be stored,
// and this must raise the same error outside an action and within one.
void tst_SettingsFile::unwritableFolder() {
    TestAppDir locked(TestAppDir::Access::Unwritable);
    SettingsFile setup;
    setup.setFolder(ProgramFolder::ofProgramFile(locked.exeName()));
    QVERIFY_THROWS_EXCEPTION(EIniFileException, setup.flag(SettingKey::Icon1));
    const SettingsFile::OneRead action(setup);
    QVERIFY_THROWS_EXCEPTION(EIniFileException, setup.text(SettingKey::Debug));
}

QTEST_GUILESS_MAIN(tst_SettingsFile)
#include "tst_SettingsFile.moc"
