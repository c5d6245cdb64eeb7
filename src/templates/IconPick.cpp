#include "templates/IconPick.h"

#include "platform/controls/ImageControl.h"
#include "platform/files/Bitmap.h"
#include "templates/PickLoupe.h"
#include "templates/SlotStore.h"

IconPick::IconPick(SlotStore& slotStore, ImageControl& loupe, ImageControl& view)
    : m_slots(slotStore), m_loupe(loupe), m_view(view) {}

void IconPick::start(int slot) {
    m_loupe.show();
    m_slot = slot;
}

bool IconPick::running() const {
    return !m_loupe.isHidden();
}

void IconPick::follow(int x, int y) {
    const QPoint pointer(x, y);
    m_loupe.move(loupePosition(pointer));
    drawLoupe(m_loupe.picture(), m_view.picture(), pointer);
    m_loupe.update();
    copyPickSquare(m_pickBitmap, m_view.picture(), pointer);
}

bool IconPick::commit() {
    if (!running())
        return false;
    m_slots.setTemplate(m_slot, Bitmap(m_pickBitmap));
    m_loupe.hide();
    m_slots.save();
    return true;
}
