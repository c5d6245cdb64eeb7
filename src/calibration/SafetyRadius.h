// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The safety distance around a cache, in metres.
constexpr float SafetyDistance = 161.0f;

// Half to even, as the safety circle's radius and fill are rounded.
int roundHalfEven(double value);

// Radius in pixels of the safety circle at a scale: 161 / metres per pixel, half to even.
int safetyRadius(double metersPerPixel);
