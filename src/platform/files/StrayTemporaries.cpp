// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/StrayTemporaries.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Recognises files left over from interrupted writes by their names and deletes the old ones.
// removeStrayTemporaries fixes one time limit, lists the folder and has isStrayTemporary test each
// regular file's name before its age is compared.
constexpr int SuffixLength = 6;

// Compares with the ASCII ranges, since QChar's own letter test would also accept letters of other
// scripts.
bool isSuffixCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

bool isStrayTemporary(const QString& fileName, const QStringList& names) {
    for (const QString& name : names) {
        // For the name "a.ini" a file name needs 12 characters, as "a.ini.Xy12Z9" has. The size is
        // tested first, so at() stays within the text.
        if (fileName.size() != name.size() + 1 + SuffixLength || !fileName.startsWith(name) ||
            fileName.at(name.size()) != QLatin1Char('.'))
            continue;
        bool suffix = true;
        for (int i = name.size() + 1; i < fileName.size(); ++i)
            suffix = suffix && isSuffixCharacter(fileName.at(i));
        if (suffix)
            return true;
    }
    return false;
}

int removeStrayTemporaries(const QString& folder, const QStringList& names, qint64 olderThanMs) {
    // QDir takes an empty path as the current directory, whose files would then be looked through.
    if (folder.isEmpty())
        return 0;
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-olderThanMs);
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // isFile() is also true for a link to a file, so links need a test of their own.
        if (entry.isSymLink() || !entry.isFile() || !isStrayTemporary(entry.fileName(), names))
            continue;
        if (entry.lastModified().toUTC() >= before)
            continue;
        removed += QFile::remove(entry.filePath()) ? 1 : 0;
    }
    return removed;
}
