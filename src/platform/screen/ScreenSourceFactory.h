#pragma once

#include "platform/screen/ScreenSource.h"

#include <memory>

// The screen source for the platform the application runs on.
std::unique_ptr<ScreenSource> createScreenSource();
