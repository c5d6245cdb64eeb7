#pragma once

#include <QByteArray>
#include <QString>

// Writes data to a temporary file beside fileName and renames it over fileName, so a
// failure at any point (no permission, a full disk, a crash) leaves the old file as it was.
// A symbolic link to a regular file is followed: its target is written in the same way, in
// the target's folder, and the link stays. Any other link is refused (see linkRefusal).
// Returns an empty text on success, else why it failed.
QString writeFileAtomically(const QString& fileName, const QByteArray& data);

// Why a write to fileName is refused: it is a symbolic link to nothing, or to something that
// is no regular file (a pipe, a device, a folder). Writing it would create a file wherever
// the link points, or replace that pipe or device with a regular file. The text names the
// link's target; an empty text when fileName is no link or links to a regular file.
QString linkRefusal(const QString& fileName);
