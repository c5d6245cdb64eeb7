#pragma once

#include <QString>

// The folder the program file lies in, where every file of the program is read and written.
// A value: made once from the program file's path at start-up and copied to whoever needs it.
class ProgramFolder {
public:
    ProgramFolder() = default;

    // Everything up to and including the last '/' (or '\' on Windows paths) of the program
    // file's path; an empty folder for a path without a separator.
    static ProgramFolder ofProgramFile(const QString& programFile);

    // The folder with its trailing separator; empty before start-up has set it.
    const QString& path() const { return m_path; }

    // A file of the program: the folder's path followed by `name`.
    QString file(const QString& name) const { return m_path + name; }

private:
    explicit ProgramFolder(QString path) : m_path(std::move(path)) {}
    QString m_path;
};
