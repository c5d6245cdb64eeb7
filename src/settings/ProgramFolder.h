// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/UserDataFolder.h"

#include <QString>

// The folder where every file of the program is read and written: the folder the program
// file lies in, as for a build folder or the unpacked zip (portable: the files travel with the
// program). An installed program (laid out as the Debian package and `cmake --install` lay it
// out: bin/ringwacht with share/applications/<AppId>.desktop beside bin/) keeps them in the
// user's data folder instead (~/.local/share/Ringwacht/ on Linux, see UserDataFolder.h): a
// system's program folder is not the user's to write, also where it could (as root). Where the
// system names no data folder an installed program has no folder at all (found() is false):
// it then makes and writes nothing. A value: made once from the program file's path at
// start-up and copied to whoever needs it.
class ProgramFolder {
public:
    ProgramFolder() = default;

    // The application's id, the name of its desktop entry and metadata.
    static constexpr const char* AppId = "nl.ringwacht.Ringwacht";

    // The folder the program at `programFile` uses: the user's data folder `userData` (with
    // or without its trailing separator) where it is installed, none where that has no path,
    // its own folder otherwise.
    static ProgramFolder forProgram(const QString& programFile,
                                    const UserDataFolder& userData = userDataFolder());
    // Whether the program file lies in an installed layout (see above).
    static bool installed(const QString& programFile);
    // Makes the folder where it does not exist yet; false where that fails or there is none.
    bool make() const;

    // Whether there is a folder; where not, missing() tells the user why and what to set.
    bool found() const { return m_missing.isEmpty(); }
    const QString& missing() const { return m_missing; }

    // Everything up to and including the last '/' (or '\' on Windows paths) of the program
    // file's path; an empty folder for a path without a separator.
    static ProgramFolder ofProgramFile(const QString& programFile);

    // The folder with its trailing separator; empty before start-up has set it and where
    // there is none.
    const QString& path() const { return m_path; }

    // A file of the program: the folder's path followed by `name`.
    QString file(const QString& name) const { return m_path + name; }

private:
    explicit ProgramFolder(QString path) : m_path(std::move(path)) {}
    QString m_path;
    QString m_missing;
};
