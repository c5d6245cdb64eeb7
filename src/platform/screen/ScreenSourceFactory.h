// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/ScreenSource.h"

#include <memory>

// The screen source for the platform the application runs on.
std::unique_ptr<ScreenSource> createScreenSource();
