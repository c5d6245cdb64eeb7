// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestAppDir.h"

#include <QDir>
#include <QFile>

namespace {

// Gives a test its own folder under a temporary one and reads and writes files there by name. The
// constructor settles `m_path`, and every other method builds on it by plain joining, so it must
// end in '/'. For an unwritable folder it tries permissions first and uses this probe to see
// whether they hold, since they do not stop root.
bool canCreateFileIn(const QString& dir) {
    QFile probe(dir + QStringLiteral("probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace

TestAppDir::TestAppDir(Access access) {
    m_path = m_base.path() + QLatin1Char('/');
    if (access == Access::Writable)
        return;
    // A read-only folder; for root, who writes anyway, a folder below a regular file,
    // where nothing can be created either.
    QDir(m_base.path()).mkdir(QStringLiteral("readonly"));
    m_path = m_base.path() + QStringLiteral("/readonly/");
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    if (canCreateFileIn(m_path)) {
        QFile blocker(m_base.path() + QStringLiteral("/blocked"));
        blocker.open(QIODevice::WriteOnly);
        m_path = blocker.fileName() + QLatin1Char('/');
    }
}

TestAppDir::~TestAppDir() {
    // Write permission comes back before `m_base` is destroyed, which happens after this body and
    // removes the folder. For a writable folder there is no "readonly" and the call changes
    // nothing.
    QFile::setPermissions(m_base.path() + QStringLiteral("/readonly"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString TestAppDir::path() const {
    return m_path;
}

QString TestAppDir::exeName() const {
    return path() + QStringLiteral("ringwacht");
}

QString TestAppDir::iniFile() const {
    return path() + QStringLiteral("Setup.ini");
}

void TestAppDir::writeFile(const QString& name, const QByteArray& content) const {
    QFile file(path() + name);
    // A file that cannot be opened is passed over silently, so a test that depends on it should
    // check exists().
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray TestAppDir::readFile(const QString& name) const {
    QFile file(path() + name);
    // A missing file and an empty one look the same here; exists() tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestAppDir::exists(const QString& name) const {
    return QFile::exists(path() + name);
}

void TestAppDir::writeIni(const QByteArray& content) const {
    writeFile(QStringLiteral("Setup.ini"), content);
}

QByteArray TestAppDir::readIni() const {
    return readFile(QStringLiteral("Setup.ini"));
}

bool TestAppDir::iniExists() const {
    return exists(QStringLiteral("Setup.ini"));
}
