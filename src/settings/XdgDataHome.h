// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QString>

// The base folder for a user's data files by the XDG Base Directory rules: XDG_DATA_HOME where
// it is an absolute path, otherwise $HOME/.local/share where HOME is one. A relative value is
// ignored, as those rules say; an empty one is taken as unset. Pure: the variables' values are
// handed in (nullopt for one that is not set), so it is built and tested on every platform.
struct XdgDataHome {
    QString folder;  // absolute, without a trailing '/' (but for the root); empty for none
    QString problem; // where there is none: why, as "HOME is not set", for the user to read
};

XdgDataHome xdgDataHome(const std::optional<QString>& home, const std::optional<QString>& dataHome);
