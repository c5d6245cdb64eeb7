// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <QByteArray>
#include <QString>

class QSaveFile;

// One file's new contents, written in two steps so several files can be replaced together:
// write() puts them in a temporary file beside the file, commit() renames that over it. Until
// commit() the old file stays as it was; a write that is never committed is thrown away when
// the object goes (a killed program leaves the temporary, see StrayTemporaries.h). A symbolic
// link to a regular file is followed: its target is written in the same way, in the target's
// folder, and the link stays. Any other link is refused (see linkRefusal).
class PendingWrite {
public:
    explicit PendingWrite(QString fileName);
    ~PendingWrite();
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;

    // Writes data to the temporary file. Returns an empty text on success, else why it
    // failed (nothing is then left behind, and commit() must not be called).
    QString write(const QByteArray& data);

    // Replaces the file with what write() wrote. Returns an empty text on success, else why it
    // failed; the old file is then as it was.
    QString commit();

    const QString& fileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QSaveFile> m_file;
};

// Writes data to a temporary file beside fileName and renames it over fileName, so a
// failure at any point (no permission, a full disk, a crash) leaves the old file as it was.
// Links as for PendingWrite. Returns an empty text on success, else why it failed.
QString writeFileAtomically(const QString& fileName, const QByteArray& data);

// Why a write to fileName is refused: it is a symbolic link to nothing, or to something that
// is no regular file (a pipe, a device, a folder). Writing it would create a file wherever
// the link points, or replace that pipe or device with a regular file. The text names the
// link's target; an empty text when fileName is no link or links to a regular file.
QString linkRefusal(const QString& fileName);
