// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

#include <QtTest>

// Runs StrToInt over two tables: texts that must give an exact int, and texts that must raise
// EConvertError. Qt Test calls each _data slot before the slot it is named after, then runs that
// slot once per row, so column names and types have to match the QFETCH lines.
class tst_StrToInt : public QObject {
    Q_OBJECT
private slots:
    void valid_data();
    void valid();
    void invalid_data();
    void invalid();
};

void tst_StrToInt::valid_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "50" << 50;
    QTest::newRow("leading blanks") << "   12" << 12;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-7" << -7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("x hex") << "x10" << 16;
    QTest::newRow("X hex") << "Xff" << 255;
    QTest::newRow("0x hex") << "0x7fffffff" << 2147483647;
    QTest::newRow("0X hex negative") << "-0X10" << -16;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // 2147483648 does not fit in an int, so the literal is negated as a long long and then
    // narrowed to match the int column.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
}

void tst_StrToInt::valid() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(StrToInt(text), expected);
}

void tst_StrToInt::invalid_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("word") << "abc";
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("trailing letter") << "12a";
    QTest::newRow("sign only") << "-";
    QTest::newRow("blank after sign") << "- 5";
    QTest::newRow("dollar only") << "$";
    QTest::newRow("0x only") << "0x";
    QTest::newRow("too large") << "2147483648";
    QTest::newRow("too small") << "-2147483649";
    // This is 2147483648, one past the largest int: hex digits must be refused here, not wrapped
    // to -2147483648.
    QTest::newRow("hex too large") << "$80000000";
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("tab is no blank") << "\t5";
}

void tst_StrToInt::invalid() {
    QFETCH(QString, text);
    try {
        StrToInt(text);
        QFAIL("no error raised");
    } catch (const EConvertError& e) {
        // The message quotes the text unchanged, blanks included: "12 " gives "'12 ' is not a
        // valid integer value".
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

QTEST_GUILESS_MAIN(tst_StrToInt)
#include "tst_StrToInt.moc"
