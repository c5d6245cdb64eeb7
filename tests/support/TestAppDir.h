// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A program folder of its own for one test: the window takes its folder from exeName().
class TestAppDir {
public:
    enum class Access { Writable, Unwritable };
    explicit TestAppDir(Access access = Access::Writable);
    ~TestAppDir();

    QString path() const;    // with its trailing '/'
    QString exeName() const; // path() + "ringwacht"
    QString iniFile() const; // path() + "Setup.ini"

    // A file of the folder by its name.
    void writeFile(const QString& name, const QByteArray& content) const;
    QByteArray readFile(const QString& name) const; // empty when the file is missing
    bool exists(const QString& name) const;

    void writeIni(const QByteArray& content) const;
    QByteArray readIni() const; // empty when the file is missing
    bool iniExists() const;

private:
    QTemporaryDir m_base;
    QString m_path;
};
