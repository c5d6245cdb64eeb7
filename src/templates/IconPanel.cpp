#include "templates/IconPanel.h"

#include "app/Setup.h"
#include "platform/controls/Hints.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Timer.h"
#include "platform/files/Bitmap.h"
#include "templates/IconPick.h"
#include "templates/IconPreview.h"
#include "templates/SlotStore.h"
#include "templates/SlotTable.h"

#include <QCheckBox>

IconPanel::IconPanel(const Controls& controls, SlotStore& slotStore, IconPick& pick, Setup& setup,
                     std::function<int(int slot)> slotButtonTop)
    : m_c(controls), m_slots(slotStore), m_pick(pick), m_setup(setup),
      m_slotButtonTop(std::move(slotButtonTop)) {}

bool IconPanel::isOpen() const {
    return !m_c.panel->isHidden();
}

void IconPanel::open(int slot) {
    m_c.preview->setPicture(iconPreview(m_slots.templateOf(slot)));
    m_c.panel->move(m_c.panel->x(), m_slotButtonTop(slot));
    m_c.panel->show();
    m_c.panel->raise();
    m_slot = slot;
    // The box's state first: a change runs flagToggled() for the slot just opened.
    if (isZoomSlot(slot)) {
        m_c.checkBox->setChecked(m_slots.autoZoom());
        m_c.checkBox->setText(QStringLiteral("Automatische zoom"));
        setHint(m_c.checkBox,
                QStringLiteral("Automatische zoom koppelen: beweeg de muis naar het '+' teken in "
                               "Google maps zoom"),
                true);
    } else {
        m_c.checkBox->setChecked(m_slots.searched(slot));
        m_c.checkBox->setText(QStringLiteral("Zoeken naar dit icoon"));
        setHint(m_c.checkBox,
                QStringLiteral("Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen"),
                true);
    }
}

void IconPanel::makeIcon() {
    m_pick.start(m_slot);
    m_c.panel->hide();
}

void IconPanel::clearIcon() {
    m_slots.clearTemplate(m_slot);
    m_c.panel->hide();
}

void IconPanel::close() {
    m_c.panel->hide();
}

void IconPanel::openFile() {
    OpenDialog& dialog = *m_c.openDialog;
    dialog.InitialDir = m_setup.appDir();
    if (dialog.Execute(m_c.panel->window()))
        m_slots.setTemplate(m_slot, Bitmap::loadFromFile(dialog.FileName));
    m_c.panel->hide();
}

void IconPanel::flagToggled() {
    m_slots.setFlag(isZoomSlot(m_slot) ? ZoomSlot : m_slot, m_c.checkBox->isChecked());
    m_slots.publishFlags();
}

void IconPanel::toolbarEntered() {
    m_c.autoHide->setEnabled(true);
}

void IconPanel::panelEntered() {
    m_c.autoHide->setEnabled(false);
}

void IconPanel::autoHideElapsed() {
    m_c.autoHide->setEnabled(false);
    m_c.panel->hide();
}
