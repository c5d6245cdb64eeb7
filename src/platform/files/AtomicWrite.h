#pragma once

#include <QByteArray>
#include <QString>

// Writes data to a temporary file beside fileName and renames it over fileName, so a
// failure at any point (no permission, a full disk, a crash) leaves the old file as it was.
// Returns an empty text on success, else why it failed.
QString writeFileAtomically(const QString& fileName, const QByteArray& data);
