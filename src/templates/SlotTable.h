// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <QMetaType>
#include <QString>

// A template's slot: the zoom slot, or cache-icon kind n (n = 1, 2, ...). Kind n is kept in
// icon<n>.bmp (its whole icon in icon<n>-heel.bmp), searched while the key icon<n> is "1",
// and ringed at the radius of the key radius<n>. Kinds 1 to 3 are the window's three icon
// slots, which always exist; further kinds exist while their file does, and their numbers
// have no limit. The zoom slot is kept in zoom.bmp.
class Slot {
public:
    static const Slot Icon1, Icon2, Icon3, Zoom;

    constexpr Slot() = default; // Icon1
    // Kind `number`, 1 or more.
    static constexpr Slot kind(int number) { return Slot(number); }

    constexpr int number() const { return m_number; } // the kind's number; 0 for the zoom slot
    constexpr bool isZoom() const { return m_number == 0; }
    // One of the window's four slots: the three icon slots and the zoom slot.
    constexpr bool isDesignerSlot() const { return m_number <= 3; }

    QString fileName() const;      // "icon4.bmp", "zoom.bmp"
    QString wholeFileName() const; // "icon4-heel.bmp", "zoom-heel.bmp"
    QString flagKey() const;       // "icon4"; the zoom slot's flag is "autozoom"
    QString radiusKey() const;     // "radius4"

    friend constexpr bool operator==(Slot a, Slot b) { return a.m_number == b.m_number; }
    friend constexpr bool operator!=(Slot a, Slot b) { return a.m_number != b.m_number; }
    // Scan order: the kinds by number, the zoom slot first.
    friend constexpr bool operator<(Slot a, Slot b) { return a.m_number < b.m_number; }

private:
    constexpr explicit Slot(int number) : m_number(number) {}
    int m_number = 1;
};

inline constexpr Slot Slot::Icon1{1};
inline constexpr Slot Slot::Icon2{2};
inline constexpr Slot Slot::Icon3{3};
inline constexpr Slot Slot::Zoom{0};

// The window's four slots, in the order their files are read at start-up and written by a
// save: the three icon slots, then the zoom slot.
constexpr std::array<Slot, 4> DesignerSlots{{Slot::Icon1, Slot::Icon2, Slot::Icon3, Slot::Zoom}};

// The window's icon slots, in scan order.
constexpr std::array<Slot, 3> IconSlots{{Slot::Icon1, Slot::Icon2, Slot::Icon3}};

// 0 to 3, a window slot's place in DesignerSlots; only for those four.
constexpr size_t slotIndex(Slot slot) {
    return slot.isZoom() ? 3 : size_t(slot.number() - 1);
}

constexpr bool isZoomSlot(Slot slot) {
    return slot.isZoom();
}

Q_DECLARE_METATYPE(Slot)
