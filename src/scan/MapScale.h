#pragma once

#include <QString>

// The map scale chosen on the scale track bar: position 1 (top) to 7 (bottom).
struct MapScaleStep {
    int position;
    int meters;            // the scale label's number
    double metersPerPixel; // not proportional to the label: each step about doubles
};

// The step for a track bar position, or nullptr outside 1 to 7.
const MapScaleStep* scaleStepAt(int position);

// The step for a scale in metres (one of 5, 10, 20, 50, 100, 200, 400), or nullptr.
const MapScaleStep* scaleStepFor(int meters);

// The label's caption: "200m", with the map's pixel ratio when it is not 1: "200m ×2".
QString scaleCaption(int meters, int pixelRatio = 1);

// A distance in metres as the program shows it: "250 m", "1,5 km" from 1000 m, with at most
// one decimal (Dutch comma) where it is not whole.
QString distanceText(double meters);

// Half to even, as the safety circle's radius and fill are rounded.
int roundHalfEven(double value);

// The safety distance around a cache, in metres.
constexpr float SafetyDistance = 161.0f;

// Radius in pixels of the safety circle at a scale: 161 / metres per pixel, half to even.
int safetyRadius(double metersPerPixel);
