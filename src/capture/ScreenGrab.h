#pragma once

#include "capture/CapturePlan.h"

#include <QImage>

class ScreenSource;

// Makes the bitmap a plan describes: white, with the plan's screen area copied into its top
// left corner. Format_RGB32. The screen source is asked for the bitmap's whole area from the
// source's corner (one copy of the screen in memory); the rest is whitened.
QImage grabScreen(const CapturePlan& plan, ScreenSource& screen);
