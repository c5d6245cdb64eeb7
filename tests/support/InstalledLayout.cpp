// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/InstalledLayout.h"

#include "settings/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// Builds the folder tree of an installed program in a temporary folder that goes away with the
// object. Paths are formed through root(), whose trailing slash the callers rely on.
InstalledLayout::InstalledLayout() {
    QDir(m_root.path()).mkpath(QStringLiteral("bin"));
    QDir(m_root.path()).mkpath(QStringLiteral("share/applications"));
    QFile entry(root() + QStringLiteral("share/applications/") +
                QLatin1String(ProgramFolder::AppId) + QStringLiteral(".desktop"));
    // Opening for writing creates the entry, which stays empty.
    entry.open(QIODevice::WriteOnly);
}

QString InstalledLayout::root() const {
    return m_root.path() + QLatin1Char('/');
}

QString InstalledLayout::programFile() const {
    return root() + QStringLiteral("bin/ringwacht");
}

QStringList InstalledLayout::entries() const {
    QStringList found;
    // Hidden and system entries are included so that stray dot files show up as well.
    QDirIterator it(m_root.path(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(m_root.path()).relativeFilePath(it.next());
    // The iterator promises no order, so sorting makes lists comparable.
    found.sort();
    return found;
}
