// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templates/SlotTable.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

class IconPick;
class SlotStore;

// The icon panel edits one slot at a time: a large preview of its template, "Maak icoon"
// (starts a pick), "Wis icoon", "Open bestand", the check box for the slot's flag and "x".
// It opens beside the slot's toolbar button and hides PanelAutoHideMs after the pointer came
// back onto the toolbar unless the pointer comes onto the panel first. Opening stops a
// countdown that runs: the pointer came onto the toolbar to click the button.
class IconPanel : public QObject {
    Q_OBJECT
public:
    IconPanel(SlotStore& slotStore, IconPick& pick, QObject* parent = nullptr);

    // The slot the panel serves (the last opened; the first icon slot before any).
    Slot slot() const { return m_slot; }
    bool isOpen() const { return m_open; }

    // The check box as the panel shows it for its slot.
    struct CheckBox {
        bool checked = false;
        QString caption;
        QString hint;
    };

    void open(Slot slot);
    void makeIcon();  // "Maak icoon"
    void clearIcon(); // "Wis icoon"
    void close();     // "x"
    // "Open bestand" with the file the user chose; a null text when the dialog was cancelled.
    void openFile(const QString& chosen);
    void flagToggled(bool checked); // the check box changed, by the user or by open()
    void toolbarEntered();
    void panelEntered();
    void autoHideElapsed();

    // The auto-hide delay, single-shot (see TimerIntervals.h).
    QTimer& autoHideTimer() { return m_autoHide; }

signals:
    // In this order when the panel opens: the preview, the panel beside the slot's button,
    // the check box (whose change then reaches flagToggled).
    void previewChanged(const QImage& preview);
    void opened(Slot slot);
    void checkBoxChanged(const IconPanel::CheckBox& box);
    void closed();

private:
    SlotStore& m_slots;
    IconPick& m_pick;
    QTimer m_autoHide;
    Slot m_slot = Slot::Icon1;
    bool m_open = false;
};
