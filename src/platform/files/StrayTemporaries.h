// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// An atomic write links the new contents under "<name>.XXXXXX" (six letters or digits) and
// renames them over "<name>". A program killed between the two leaves that file behind.

// Whether fileName is such a leftover of one of `names`.
bool isStrayTemporary(const QString& fileName, const QStringList& names);

// Removes the leftovers of `names` in `folder` (with its trailing separator) that are regular
// files last written more than `olderThanMs` ago; a younger one may belong to a write that is
// still going on. Links, folders and every other file stay. Returns how many were removed;
// one that cannot be removed is passed over.
int removeStrayTemporaries(const QString& folder, const QStringList& names, qint64 olderThanMs);
