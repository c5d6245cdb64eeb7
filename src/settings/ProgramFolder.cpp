// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

// Cuts the program file's path back to its last separator, tests for the installed layout from
// there, and picks the folder by the result.
ProgramFolder ProgramFolder::ofProgramFile(const QString& programFile) {
    QString dir = programFile;
    while (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return ProgramFolder(dir);
}

bool ProgramFolder::installed(const QString& programFile) {
    const QString folder = ofProgramFile(programFile).path();
    // Without this, the relative path below would be looked up from the working directory.
    if (folder.isEmpty())
        return false;
    return QFileInfo::exists(folder + QStringLiteral("../share/applications/") +
                             QLatin1String(AppId) + QStringLiteral(".desktop"));
}

ProgramFolder ProgramFolder::forProgram(const QString& programFile,
                                        const UserDataFolder& userData) {
    if (!installed(programFile))
        return ofProgramFile(programFile);
    if (userData.path.isEmpty()) {
        ProgramFolder none;
        // Must not stay empty: found() goes by this text alone.
        none.m_missing = userData.missing.isEmpty()
                             ? QStringLiteral("The folder for Ringwacht's settings cannot be found")
                             : userData.missing;
        return none;
    }
    QString folder = QDir::fromNativeSeparators(userData.path);
    // file() appends names directly, so "/a/b" must become "/a/b/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return ProgramFolder(folder);
}

bool ProgramFolder::make() const {
    if (!found())
        return false;
    // An empty path that counts as found means the working directory, so nothing needs making.
    return m_path.isEmpty() || QDir().mkpath(m_path);
}
