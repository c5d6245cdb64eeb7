#pragma once

#include <functional>

class IconPick;
class ImageControl;
class OpenDialog;
class Panel;
class QCheckBox;
class QWidget;
class Setup;
class SlotStore;
class Timer;

// The icon panel edits one slot at a time: a large preview of its template, "Maak icoon"
// (starts a pick), "Wis icoon", "Open bestand", the check box for the slot's flag and "x".
// It opens beside the slot's toolbar button and hides 2 s after the pointer came onto the
// toolbar unless the pointer comes onto the panel first.
class IconPanel {
public:
    struct Controls {
        Panel* panel;
        ImageControl* preview;
        QCheckBox* checkBox;
        Timer* autoHide;
        OpenDialog* openDialog;
    };
    // slotButtonTop gives the top of a slot's toolbar button, the panel's top when open.
    IconPanel(const Controls& controls, SlotStore& slotStore, IconPick& pick, Setup& setup,
              std::function<int(int slot)> slotButtonTop);

    // The slot the panel serves (last opened; 0 before the first opening).
    int slot() const { return m_slot; }
    bool isOpen() const;

    void open(int slot);
    void makeIcon();    // "Maak icoon"
    void clearIcon();   // "Wis icoon"
    void close();       // "x"
    void openFile();    // "Open bestand"
    void flagToggled(); // the check box changed, by the user or by open()
    void toolbarEntered();
    void panelEntered();
    void autoHideElapsed();

private:
    Controls m_c;
    SlotStore& m_slots;
    IconPick& m_pick;
    Setup& m_setup;
    std::function<int(int)> m_slotButtonTop;
    int m_slot = 0;
};
