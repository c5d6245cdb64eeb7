// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/QtScreenSource.h"
#include "platform/screen/ScreenSourceFactory.h"

// Gives Qt's own screen grab, whatever platform the program runs on.
std::unique_ptr<ScreenSource> createScreenSource() {
    return std::make_unique<QtScreenSource>();
}
