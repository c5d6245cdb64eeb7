// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// Puts a picture on the X root window for as long as the calling process runs: as the
// root's background and as _XROOTPMAP_ID / _XSETROOT_ID, where compositors look for it.
// Needs a 24- or 32-bit TrueColor root visual. Returns false when it could not.
bool setRootPicture(const QImage& picture);

// Publishes the picture set last as _XROOTPMAP_ID, or takes that name away (the root keeps
// showing the picture). Returns false when no picture was set.
bool nameRootPicture(bool named);
