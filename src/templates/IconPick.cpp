// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/IconPick.h"

#include "capture/CaptureImage.h"
#include "platform/files/Bitmap.h"
#include "templates/PickLoupe.h"
#include "templates/SlotStore.h"

IconPick::IconPick(SlotStore& slotStore, const CaptureImage& image, QObject* parent)
    : QObject(parent), m_slots(slotStore), m_image(image) {}

void IconPick::start(Slot slot) {
    if (!m_running) {
        // A new pick shows an empty loupe until the pointer moves over the capture view, so
        // the square of an earlier pick is not mistaken for this one's.
        drawEmptyLoupe(m_loupe);
        m_shown = false;
        emit loupeChanged();
    }
    m_running = true;
    m_slot = slot;
    emit runningChanged(true);
}

void IconPick::follow(int x, int y) {
    const QPoint pointer(x, y);
    emit loupeMoved(loupePosition(pointer));
    drawLoupe(m_loupe, m_image.grab(), pointer);
    copyPickSquare(m_pickBitmap, m_image.grab(), pointer);
    const int ratio = m_pixelRatio ? m_pixelRatio() : 1;
    m_wholeIcon = ratio >= 2 ? cutWholeIcon(m_image.grab(), pointer, ratio) : QImage();
    m_shown = true;
    emit loupeChanged();
}

bool IconPick::commit() {
    if (!m_running || !m_shown)
        return false;
    m_slots.setTemplate(m_slot, Bitmap(m_pickBitmap), m_wholeIcon);
    m_running = false;
    emit runningChanged(false);
    m_slots.save();
    return true;
}
