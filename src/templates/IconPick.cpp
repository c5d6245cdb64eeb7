#include "templates/IconPick.h"

#include "capture/CaptureView.h"
#include "platform/controls/ImageControl.h"
#include "platform/files/Bitmap.h"
#include "templates/PickLoupe.h"
#include "templates/SlotStore.h"

#include <QWidget>
#include <utility>

IconPick::IconPick(SlotStore& slotStore, ImageControl& loupe, CaptureView& view,
                   QList<QWidget*> overlays)
    : m_slots(slotStore), m_loupe(loupe), m_view(view), m_overlays(std::move(overlays)) {}

void IconPick::letPointerThrough(bool through) {
    for (QWidget* overlay : m_overlays)
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents, through);
}

void IconPick::start(int slot) {
    if (!running()) {
        // A new pick shows an empty loupe until the pointer moves over the capture view, so
        // the square of an earlier pick is not mistaken for this one's.
        drawEmptyLoupe(m_loupe.picture());
        m_loupe.update();
        m_shown = false;
    }
    m_loupe.show();
    m_loupe.raise();
    letPointerThrough(true);
    m_slot = slot;
}

bool IconPick::running() const {
    return !m_loupe.isHidden();
}

void IconPick::follow(int x, int y) {
    const QPoint pointer(x, y);
    m_loupe.move(loupePosition(pointer));
    drawLoupe(m_loupe.picture(), m_view.grab(), pointer);
    m_loupe.update();
    copyPickSquare(m_pickBitmap, m_view.grab(), pointer);
    m_shown = true;
}

bool IconPick::commit() {
    if (!running() || !m_shown)
        return false;
    m_slots.setTemplate(m_slot, Bitmap(m_pickBitmap));
    m_loupe.hide();
    letPointerThrough(false);
    m_slots.save();
    return true;
}
