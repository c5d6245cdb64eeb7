// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/IconPanel.h"

#include "platform/files/Bitmap.h"
#include "platform/TimerIntervals.h"
#include "templates/IconPick.h"
#include "templates/IconPreview.h"
#include "templates/SlotStore.h"

IconPanel::IconPanel(SlotStore& slotStore, IconPick& pick, QObject* parent)
    : QObject(parent), m_slots(slotStore), m_pick(pick) {
    m_autoHide.setSingleShot(true);
    m_autoHide.setTimerType(Qt::PreciseTimer);
    m_autoHide.setInterval(PanelAutoHideMs);
}

void IconPanel::open(Slot slot) {
    // A countdown that began when the pointer came onto the toolbar on its way to the slot's
    // button would close the panel moments after it opened, or at once on a busy machine
    // where the click is handled late. The next one begins when the pointer comes back.
    m_autoHide.stop();
    emit previewChanged(iconPreview(m_slots.templateOf(slot)));
    m_open = true;
    m_slot = slot;
    emit opened(slot);
    // The box's state first: a change runs flagToggled() for the slot just opened.
    CheckBox box;
    box.checked = m_slots.flag(slot);
    if (isZoomSlot(slot)) {
        box.caption = tr("Automatische zoom");
        box.hint = tr("Automatische zoom koppelen: beweeg de muis naar het '+' teken "
                      "in Google maps zoom");
    } else {
        box.caption = tr("Zoeken naar dit icoon");
        box.hint = tr("Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen");
    }
    emit checkBoxChanged(box);
}

void IconPanel::makeIcon() {
    m_pick.start(m_slot);
    close();
}

void IconPanel::clearIcon() {
    m_slots.clearTemplate(m_slot);
    close();
}

void IconPanel::close() {
    m_open = false;
    emit closed();
}

void IconPanel::openFile(const QString& chosen) {
    if (!chosen.isEmpty())
        m_slots.setTemplate(m_slot, Bitmap::loadFromFile(chosen));
    close();
}

void IconPanel::flagToggled(bool checked) {
    m_slots.setFlag(m_slot, checked);
    m_slots.publishFlags();
}

// Arming a delay that runs already leaves it running.
void IconPanel::toolbarEntered() {
    if (!m_autoHide.isActive())
        m_autoHide.start();
}

void IconPanel::panelEntered() {
    m_autoHide.stop();
}

void IconPanel::autoHideElapsed() {
    m_autoHide.stop();
    close();
}
