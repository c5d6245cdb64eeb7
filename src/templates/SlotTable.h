// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <QMetaType>

// The four template slots: the three cache-icon slots and the zoom slot, in the order their
// files are read at start-up and written by a save.
enum class Slot { Icon1, Icon2, Icon3, Zoom };

struct SlotInfo {
    Slot slot;
    const char* fileName;      // template file in the program folder
    const char* wholeFileName; // the whole icon taught with it, at the map's pixel ratio
};

constexpr std::array<SlotInfo, 4> Slots{{
    {Slot::Icon1, "icon1.bmp", "icon1-heel.bmp"},
    {Slot::Icon2, "icon2.bmp", "icon2-heel.bmp"},
    {Slot::Icon3, "icon3.bmp", "icon3-heel.bmp"},
    {Slot::Zoom, "zoom.bmp", "zoom-heel.bmp"},
}};

// The cache-icon slots, in scan order.
constexpr std::array<Slot, 3> IconSlots{{Slot::Icon1, Slot::Icon2, Slot::Icon3}};

// 0 to 3, the slot's place in Slots.
constexpr size_t slotIndex(Slot slot) {
    return size_t(slot);
}

constexpr bool isZoomSlot(Slot slot) {
    return slot == Slot::Zoom;
}

Q_DECLARE_METATYPE(Slot)
