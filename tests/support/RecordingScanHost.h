// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/Bitmap.h"
#include "scan/ScanEngine.h"

#include <array>
#include <functional>
#include <QList>
#include <vector>

// A scan host holding its own grab, view, templates and flags; records every hit and every
// column, and lets a test act on hits (draw on the view, or replace the grab as a recapture
// in a hit's message box would) and between columns (change templates, flags or the grab,
// or stop).
class RecordingScanHost : public ScanHost {
public:
    struct Hit {
        Slot slot;
        int x, y;
        bool operator==(const Hit& o) const { return slot == o.slot && x == o.x && y == o.y; }
    };

    QImage image;                     // the grab: what the scan reads
    QImage view;                      // what hits draw on
    std::array<Bitmap, 4> templates;  // by slotIndex: the icon slots and the zoom slot
    std::array<QImage, 4> wholeIcons; // by slotIndex; null where a slot has none
    std::array<bool, 3> searched{};   // the icon slots
    // Further kinds 4, 5, ... in order: each searched, with its template and whole icon.
    struct FurtherKind {
        Bitmap icon;
        QImage whole;
        bool searched = true;
    };
    std::vector<FurtherKind> further;
    QList<Hit> hits;
    QList<int> columns;
    std::function<void(RecordingScanHost&, const Hit&)> onHit;
    std::function<bool(RecordingScanHost&, int column)> onColumnDone; // false stops

    const QImage& capture() override { return image; }
    const Bitmap& slotTemplate(Slot slot) override {
        return slot.isDesignerSlot() ? templates[slotIndex(slot)] : furtherOf(slot).icon;
    }
    const QImage& slotWholeIcon(Slot slot) override {
        return slot.isDesignerSlot() ? wholeIcons[slotIndex(slot)] : furtherOf(slot).whole;
    }
    bool slotSearched(Slot slot) override {
        return slot.isDesignerSlot() ? searched[slotIndex(slot)] : furtherOf(slot).searched;
    }
    void iconKinds(std::vector<Slot>& kinds) override {
        kinds.assign(IconSlots.begin(), IconSlots.end());
        for (size_t k = 0; k < further.size(); ++k)
            kinds.push_back(Slot::kind(int(k) + 4));
    }
    void columnStarted(int x) override { columns.append(x); }
    void hit(Slot slot, int x, int y) override {
        hits.append({slot, x, y});
        if (onHit)
            onHit(*this, hits.last());
    }
    bool columnDone() override { return onColumnDone ? onColumnDone(*this, columns.last()) : true; }

private:
    FurtherKind& furtherOf(Slot slot) { return further[size_t(slot.number() - 4)]; }
};
