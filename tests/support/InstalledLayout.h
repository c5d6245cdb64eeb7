// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A program laid out as installed, beneath a temporary root: <root>/bin/ringwacht with the
// desktop entry in <root>/share/applications/ (see ProgramFolder.h). The program file itself
// is not made: only the layout counts.
class InstalledLayout {
public:
    InstalledLayout();

    QString root() const;        // with its trailing '/'
    QString programFile() const; // root() + "bin/ringwacht"
    // Every file and folder beneath the root, relative to it, sorted.
    QStringList entries() const;

private:
    QTemporaryDir m_root;
};
