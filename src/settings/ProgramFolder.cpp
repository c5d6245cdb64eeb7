/*
 * Picks the folder for the program's files by testing for a desktop entry near the program file.
 * forProgram asks installed, which cuts the path with ofProgramFile, and then wraps either the
 * user's folder or the program's own.
 */
#include "settings/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ProgramFolder ProgramFolder::ofProgramFile(const QString& programFile) {
    QString dir = programFile;
    // "/opt/x/bin/app" is cut to "/opt/x/bin/"; a bare "app" shrinks to nothing.
    while (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return ProgramFolder(dir);
}

bool ProgramFolder::installed(const QString& programFile) {
    const QString folder = ofProgramFile(programFile).path();
    // An empty folder would turn the test below into one relative to the working directory.
    if (folder.isEmpty())
        return false;
    return QFileInfo::exists(folder + QStringLiteral("../share/applications/") +
                             QLatin1String(AppId) + QStringLiteral(".desktop"));
}

QString ProgramFolder::userDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Ringwacht"));
}

ProgramFolder ProgramFolder::forProgram(const QString& programFile, const QString& userData) {
    if (!installed(programFile) || userData.isEmpty())
        return ofProgramFile(programFile);
    // Once all separators are '/', one check of the last character is enough.
    QString folder = QDir::fromNativeSeparators(userData);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return ProgramFolder(folder);
}

bool ProgramFolder::make() const {
    return m_path.isEmpty() || QDir().mkpath(m_path);
}
