#pragma once

#include <QImage>

class ImageControl;
class SlotStore;

// One icon pick: "Maak icoon" shows the loupe for a slot; every pointer move over the
// capture view then magnifies the 15 x 15 pixels around the pointer in the loupe and copies
// them into the pick bitmap; a click on the capture view makes the pick bitmap the slot's
// template and writes the four template files.
class IconPick {
public:
    IconPick(SlotStore& slotStore, ImageControl& loupe, ImageControl& view);

    // Shows the loupe for slot; a pick already running goes over to it.
    void start(int slot);
    bool running() const;
    int slot() const { return m_slot; }

    // The loupe follows the pointer at capture position (x, y).
    void follow(int x, int y);

    // Commits a running pick: the slot's template becomes a copy of the pick bitmap, the loupe
    // hides and the template files are written. False when no pick ran.
    bool commit();

    // The last 16 x 16 square picked; empty before the first loupe update.
    const QImage& pickBitmap() const { return m_pickBitmap; }
    void reset() { m_pickBitmap = QImage(); }

private:
    SlotStore& m_slots;
    ImageControl& m_loupe;
    ImageControl& m_view;
    int m_slot = 0;
    QImage m_pickBitmap;
};
