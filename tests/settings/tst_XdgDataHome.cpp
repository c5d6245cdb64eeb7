// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/XdgDataHome.h"

#include <QtTest>

using Value = std::optional<QString>;

// Where a user's data files go by the XDG Base Directory rules, for every kind of HOME and
// XDG_DATA_HOME: unset, empty, relative, absolute.
class tst_XdgDataHome : public QObject {
    Q_OBJECT
private slots:
    void folder_data();
    void folder();
};

// In every row exactly one of folder and problem is filled: there is either a place for the files
// or a reason why not. HOME's state is named first in each problem, with XDG_DATA_HOME added only
// when it holds a relative path.
void tst_XdgDataHome::folder_data() {
    QTest::addColumn<Value>("home");
    QTest::addColumn<Value>("dataHome");
    QTest::addColumn<QString>("folder");  // "" for none
    QTest::addColumn<QString>("problem"); // what the user reads where there is none
    const Value unset;
    // Holds an empty text and so differs from unset, which holds nothing; the two lead to
    // different messages for HOME.
    const Value empty = QString();
    const Value relative = QStringLiteral("me");
    const Value absolute = QStringLiteral("/home/me");
    const Value relativeData = QStringLiteral("data");
    const Value absoluteData = QStringLiteral("/srv/data");

    // No usable HOME: only an absolute XDG_DATA_HOME names a folder.
    QTest::newRow("HOME unset, XDG_DATA_HOME unset") << unset << unset << ""
                                                     << "HOME is not set";
    // An empty XDG_DATA_HOME is treated like an unset one and is not mentioned, whereas an empty
    // HOME is reported as empty.
    QTest::newRow("HOME unset, XDG_DATA_HOME empty") << unset << empty << ""
                                                     << "HOME is not set";
    // Here both variables could have given a folder and neither does, so the user is told about
    // both, with the refused value quoted.
    QTest::newRow("HOME unset, XDG_DATA_HOME relative")
        << unset << relativeData << ""
        << "HOME is not set and XDG_DATA_HOME (\"data\") is not an absolute path";
    // An absolute XDG_DATA_HOME is enough alone, and the problem with HOME then goes unreported.
    QTest::newRow("HOME unset, XDG_DATA_HOME absolute") << unset << absoluteData << "/srv/data"
                                                        << "";
    QTest::newRow("HOME empty, XDG_DATA_HOME unset") << empty << unset << ""
                                                     << "HOME is empty";
    QTest::newRow("HOME empty, XDG_DATA_HOME relative")
        << empty << relativeData << ""
        << "HOME is empty and XDG_DATA_HOME (\"data\") is not an absolute path";
    QTest::newRow("HOME empty, XDG_DATA_HOME absolute") << empty << absoluteData << "/srv/data"
                                                        << "";
    QTest::newRow("HOME relative, XDG_DATA_HOME unset") << relative << unset << ""
                                                        << "HOME (\"me\") is not an absolute path";
    QTest::newRow("HOME relative, XDG_DATA_HOME relative")
        << relative << relativeData << ""
        << "HOME (\"me\") is not an absolute path and XDG_DATA_HOME (\"data\") is not an "
           "absolute path";
    QTest::newRow("HOME relative, XDG_DATA_HOME absolute")
        << relative << absoluteData << "/srv/data"
        << "";
    // An absolute HOME: XDG_DATA_HOME where it is absolute, else beneath HOME.
    QTest::newRow("HOME absolute, XDG_DATA_HOME unset")
        << absolute << unset << "/home/me/.local/share"
        << "";
    QTest::newRow("HOME absolute, XDG_DATA_HOME empty")
        << absolute << empty << "/home/me/.local/share"
        << "";
    // With a usable HOME the relative value is passed over silently: the problem stays empty
    // although the same value is reported where HOME fails.
    QTest::newRow("HOME absolute, XDG_DATA_HOME relative: ignored")
        << absolute << relativeData << "/home/me/.local/share"
        << "";
    QTest::newRow("HOME absolute, XDG_DATA_HOME absolute")
        << absolute << absoluteData << "/srv/data"
        << "";
    // Written as users write them; the folder comes without a trailing separator.
    QTest::newRow("HOME the root") << Value(QStringLiteral("/")) << unset << "/.local/share"
                                   << "";
    QTest::newRow("HOME with a trailing separator")
        << Value(QStringLiteral("/home/me/")) << unset << "/home/me/.local/share"
        << "";
    // Removing trailing separators has to stop at the root, or the path would become empty and
    // read as no folder.
    QTest::newRow("XDG_DATA_HOME the root") << absolute << Value(QStringLiteral("/")) << "/"
                                            << "";
    // All the separators at the end go, not just one: "/home/me//" becomes "/home/me" before
    // "/.local/share" is added.
    QTest::newRow("HOME with trailing separators")
        << Value(QStringLiteral("/home/me//")) << unset << "/home/me/.local/share"
        << "";
    QTest::newRow("XDG_DATA_HOME with a trailing separator")
        << absolute << Value(QStringLiteral("/srv/data/")) << "/srv/data"
        << "";
    // Qt's own test for absolute paths accepts a leading colon as a resource path, so that test
    // alone would let this value through.
    QTest::newRow("HOME a Qt resource path is not absolute")
        << Value(QStringLiteral(":/home")) << unset << ""
        << "HOME (\":/home\") is not an absolute path";
    // The tilde is expanded by a shell, not by file functions; taken literally it would name a
    // folder called "~" beneath the current one.
    QTest::newRow("HOME starting with a tilde is not absolute")
        << Value(QStringLiteral("~/me")) << unset << ""
        << "HOME (\"~/me\") is not an absolute path";
}

// Both values are passed as arguments, so the rows run the same on every system and leave the real
// environment alone.
void tst_XdgDataHome::folder() {
    QFETCH(Value, home);
    QFETCH(Value, dataHome);
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    const XdgDataHome found = xdgDataHome(home, dataHome);
    QCOMPARE(found.folder, folder);
    // Compared in every row, so a found folder must also leave the problem empty.
    QCOMPARE(found.problem, problem);
}

QTEST_GUILESS_MAIN(tst_XdgDataHome)
#include "tst_XdgDataHome.moc"
