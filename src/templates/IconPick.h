// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templates/SlotTable.h"

#include <functional>
#include <QImage>
#include <QObject>
#include <QPoint>

class CaptureImage;
class SlotStore;

// One icon pick: "Maak icoon" starts a pick for a slot and the loupe shows; every pointer
// move over the capture view, in every scan mode, then magnifies the 15 x 15 grab pixels
// around the pointer in the loupe and copies them into the pick bitmap; a click on the capture
// view makes the pick bitmap the slot's template and writes the four template files. A click
// before the loupe has shown anything for this pick writes nothing: no template is ever
// replaced by one the user has not seen.
//
// At a map pixel ratio of 2 or more (setPixelRatio) the pick also cuts the whole icon around
// the pointer (PickLoupe.h), and the commit gives it to the slot with the template.
//
// While a pick runs, whatever lies over the capture view should let the pointer through to
// it, so the loupe follows the pointer and a click commits everywhere over the view.
class IconPick : public QObject {
    Q_OBJECT
public:
    IconPick(SlotStore& slotStore, const CaptureImage& image, QObject* parent = nullptr);

    // Where the map's pixel ratio is read at every pointer move; 1 until it is set.
    void setPixelRatio(std::function<int()> ratio) { m_pixelRatio = std::move(ratio); }

    // Starts a pick for slot; a pick already running goes over to it.
    void start(Slot slot);
    bool running() const { return m_running; }
    Slot slot() const { return m_slot; }

    // The loupe follows the pointer at capture position (x, y).
    void follow(int x, int y);

    // Commits a running pick whose loupe has shown a square: the slot's template becomes a
    // copy of the pick bitmap, the loupe hides and the template files are written. False when
    // nothing was committed (no pick, or no loupe update since it started).
    bool commit();

    // The loupe's picture.
    const QImage& loupe() const { return m_loupe; }

    // The last 16 x 16 square picked; empty before the first loupe update.
    const QImage& pickBitmap() const { return m_pickBitmap; }
    // The whole icon cut with it; a null image at a map pixel ratio of 1.
    const QImage& wholeIcon() const { return m_wholeIcon; }
    void reset() {
        m_pickBitmap = QImage();
        m_wholeIcon = QImage();
    }

signals:
    void runningChanged(bool running);
    void loupeChanged();
    // Where the loupe goes in the window's client area, as the pointer moved.
    void loupeMoved(const QPoint& topLeft);

private:
    SlotStore& m_slots;
    const CaptureImage& m_image;
    Slot m_slot = Slot::Icon1;
    bool m_running = false;
    bool m_shown = false; // the loupe has shown a square since the pick started
    QImage m_loupe;
    QImage m_pickBitmap;
    QImage m_wholeIcon;
    std::function<int()> m_pixelRatio;
};
