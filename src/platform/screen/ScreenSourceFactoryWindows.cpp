// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/ScreenSourceFactory.h"
#include "platform/screen/windows/WindowsScreenSource.h"

// Gives the Windows source directly, with no test of Qt's platform plugin.
std::unique_ptr<ScreenSource> createScreenSource() {
    return std::make_unique<WindowsScreenSource>();
}
