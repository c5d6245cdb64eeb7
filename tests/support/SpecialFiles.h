// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Makes at `path` a file of a kind a reader must refuse: "fifo" (a named pipe), "zero" (a link
// to /dev/zero), "folder", "dangling" (a link to nothing), "sparse" (2 GB, taking no disk
// space) or "over" (capBytes + 1 bytes, starting with `start`). Returns why the test must be
// skipped where the system has no such file, or a null text when the file is there.
QString makeSpecialFile(const QString& kind, const QString& path, qint64 capBytes,
                        const QByteArray& start = QByteArray());
