// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Exceptions.h"
#include "settings/SettingRules.h"
#include "support/TestAppDir.h"

#include <QtTest>

// Checks that reading a setting from an ini file returns the stored value, or writes the default
// into the file and returns that when the key is missing. Each data row gives the file before, the
// expected result and the exact bytes afterwards, so a read that changes too much fails as surely
// as one that returns the wrong text. Two further tests cover a default that cannot be written,
// and writes that replace or append a key. Every test function call makes its own TestAppDir, so
// no file carries over.
class tst_SettingRules : public QObject {
    Q_OBJECT
private slots:
    void readSetting_data();
    void readSetting();
    void missingKeyInUnwritableFolderRaisesWriteError();
    void writeSettingReplacesAndAppends();
};

void tst_SettingRules::readSetting_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("fileAfter");

    // The null array means no file at all: the read has to create it with both the section and the
    // key.
    QTest::newRow("missing file") << QByteArray() << "mousescan"
                                  << "10"
                                  << "10" << QByteArray("[settings]\r\nmousescan=10\r\n");
    QTest::newRow("present key, no write")
        << QByteArray("[settings]\r\nmousescan=7\r\n") << "mousescan"
        << "10"
        << "7" << QByteArray("[settings]\r\nmousescan=7\r\n");
    QTest::newRow("sentinel error is missing")
        << QByteArray("[settings]\r\nmousescan=error\r\n") << "mousescan"
        << "10"
        << "10" << QByteArray("[settings]\r\nmousescan=10\r\n");
    // The quotes come off before the comparison with the sentinel, and the default then replaces
    // the whole quoted text.
    QTest::newRow("quoted sentinel is missing too")
        << QByteArray("[settings]\r\nmousescan=\"error\"\r\n") << "mousescan"
        << "10"
        << "10" << QByteArray("[settings]\r\nmousescan=10\r\n");
    QTest::newRow("sentinel is case-sensitive")
        << QByteArray("[settings]\r\nmousescan=Error\r\n") << "mousescan"
        << "10"
        << "Error" << QByteArray("[settings]\r\nmousescan=Error\r\n");
    // An empty value counts as present, so the default is neither returned nor written.
    QTest::newRow("empty value read as empty")
        << QByteArray("[settings]\r\nmousescan=\r\n") << "mousescan"
        << "10"
        << "" << QByteArray("[settings]\r\nmousescan=\r\n");
    // Blanks are dropped from the result only; the line in the file keeps them.
    QTest::newRow("blanks around the number")
        << QByteArray("[settings]\r\nmousescan=  12  \r\n") << "mousescan"
        << "10"
        << "12" << QByteArray("[settings]\r\nmousescan=  12  \r\n");
    QTest::newRow("names ignore case") << QByteArray("[Settings]\r\nICON1=0\r\n") << "icon1"
                                       << "1"
                                       << "0" << QByteArray("[Settings]\r\nICON1=0\r\n");
    QTest::newRow("appended after the others")
        << QByteArray("[settings]\r\nicon1=1\r\n") << "fill"
        << "1"
        << "1" << QByteArray("[settings]\r\nicon1=1\r\nfill=1\r\n");
}

void tst_SettingRules::readSetting() {
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, result);
    QFETCH(QByteArray, fileAfter);

    TestAppDir dir;
    // Tests for null and not for empty: a null content leaves the folder without a file, whereas
    // an empty one would still be written.
    if (!content.isNull())
        dir.writeIni(content);
    // The leading :: is required, because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::readSetting(dir.iniFile(), "settings", key, defaultValue), result);
    // Compared after the read, since the read itself may have written the default.
    QCOMPARE(dir.readIni(), fileAfter);
}

// A default that cannot be stored is an error for the caller; the read does not quietly return
// "1".
void tst_SettingRules::missingKeyInUnwritableFolderRaisesWriteError() {
    TestAppDir dir(TestAppDir::Access::Unwritable);
    QVERIFY_THROWS_EXCEPTION(EIniFileException,
                             ::readSetting(dir.iniFile(), "settings", "icon1", "1"));
}

// The first write finds icon1 and changes it in place, the second finds no icon2 and adds it at
// the end of the section.
void tst_SettingRules::writeSettingReplacesAndAppends() {
    TestAppDir dir;
    dir.writeIni("[settings]\r\nicon1=1\r\n");
    writeSetting(dir.iniFile(), "settings", "icon1", "0");
    writeSetting(dir.iniFile(), "settings", "icon2", "1");
    QCOMPARE(dir.readIni(), QByteArray("[settings]\r\nicon1=0\r\nicon2=1\r\n"));
}

QTEST_GUILESS_MAIN(tst_SettingRules)
#include "tst_SettingRules.moc"
