// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's data folder for Ringwacht, where an installed program keeps its files, as the
// system names it; not made here. Built per platform: by the XDG Base Directory rules on Linux
// and other Unix systems ($XDG_DATA_HOME/Ringwacht or ~/.local/share/Ringwacht,
// UserDataFolderPosix.cpp), the system's own location elsewhere (UserDataFolderOther.cpp).
struct UserDataFolder {
    QString path;    // empty where the system names none
    QString missing; // then the text that tells the user so and what to set
};

UserDataFolder userDataFolder();
