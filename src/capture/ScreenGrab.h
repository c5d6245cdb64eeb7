#pragma once

#include "capture/CapturePlan.h"

#include <QImage>

class ScreenSource;

// Makes the bitmap a plan describes: white, with the plan's screen area copied into its top
// left corner. Format_RGB32.
QImage grabScreen(const CapturePlan& plan, ScreenSource& screen);
