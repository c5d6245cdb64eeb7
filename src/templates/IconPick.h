#pragma once

#include <QImage>
#include <QList>

class CaptureView;
class ImageControl;
class QWidget;
class SlotStore;

// One icon pick: "Maak icoon" shows the loupe for a slot; every pointer move over the
// capture view, in every scan mode, then magnifies the 15 x 15 grab pixels around the pointer
// in the loupe and copies them into the pick bitmap; a click on the capture view makes the
// pick bitmap the slot's template and writes the four template files. A click before the
// loupe has shown anything for this pick writes nothing: no template is ever replaced by one
// the user has not seen.
class IconPick {
public:
    // overlays are the controls that may lie over the capture view (the grid rectangle, the
    // zoom marker): while a pick runs they let the pointer through to the view, so the loupe
    // follows it and a click commits everywhere over the view.
    IconPick(SlotStore& slotStore, ImageControl& loupe, CaptureView& view,
             QList<QWidget*> overlays = {});

    // Shows the loupe for slot; a pick already running goes over to it.
    void start(int slot);
    bool running() const;
    int slot() const { return m_slot; }

    // The loupe follows the pointer at capture position (x, y).
    void follow(int x, int y);

    // Commits a running pick whose loupe has shown a square: the slot's template becomes a
    // copy of the pick bitmap, the loupe hides and the template files are written. False when
    // nothing was committed (no pick, or no loupe update since it started).
    bool commit();

    // The last 16 x 16 square picked; empty before the first loupe update.
    const QImage& pickBitmap() const { return m_pickBitmap; }
    void reset() { m_pickBitmap = QImage(); }

private:
    void letPointerThrough(bool through);

    SlotStore& m_slots;
    ImageControl& m_loupe;
    CaptureView& m_view;
    QList<QWidget*> m_overlays;
    int m_slot = 0;
    bool m_shown = false; // the loupe has shown a square since the pick started
    QImage m_pickBitmap;
};
