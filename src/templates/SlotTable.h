#pragma once

#include <array>

// The four template slots: the three cache-icon slots and the zoom slot, in the order their
// files are read at start-up and written by a save.
struct SlotInfo {
    int slot;             // the Tag of the slot's toolbar button
    const char* fileName; // template file in the program folder
};

constexpr int ZoomSlot = 100;

constexpr std::array<SlotInfo, 4> Slots{{
    {1, "icon1.bmp"},
    {2, "icon2.bmp"},
    {3, "icon3.bmp"},
    {ZoomSlot, "zoom.bmp"},
}};

constexpr bool isZoomSlot(int slot) {
    return slot >= ZoomSlot;
}
