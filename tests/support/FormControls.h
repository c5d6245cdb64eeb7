// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CaptureView.h"
#include "app/controls/ImageControl.h"
#include "app/controls/MeasureLine.h"
#include "app/controls/Panel.h"
#include "app/controls/Shape.h"
#include "app/controls/SpeedButton.h"
#include "app/uRingwacht.h"
#include "calibration/MapCalibration.h"
#include "calibration/MapPixelRatio.h"
#include "calibration/MapScale.h"
#include "capture/CaptureImage.h"
#include "capture/Recapture.h"
#include "scan/CacheMarker.h"
#include "scan/GridRectangle.h"
#include "scan/ScanRun.h"
#include "settings/SettingsFile.h"
#include "templates/IconPanel.h"
#include "templates/IconPick.h"
#include "templates/SlotStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

// The main window's controls, found by their designer names.
struct FormControls {
    // The pointer is set here, before the default initialisers below run their lookups through it.
    explicit FormControls(TForm2& form) : form(&form) {}

    // Searches the window's whole object tree for a child with both this object name and type T.
    // The result is null when either differs, so a control whose class changed is reported as
    // missing too.
    template <typename T> T* find(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }

    // Must stay the first member: members are initialised in declaration order, and each find()
    // below reads it.
    TForm2* form;
    // The lookups run once, at construction. A control created later is not picked up, and one
    // that was not found stays null until a test uses it.
    CaptureView* Image1 = find<CaptureView>("Image1");
    ImageControl* Image2 = find<ImageControl>("Image2");
    Shape* Shape1 = find<Shape>("Shape1");
    QFrame* Bevel1 = find<QFrame>("Bevel1");
    Shape* shapezoom = find<Shape>("shapezoom");
    Panel* Panel1 = find<Panel>("Panel1");
    Panel* Panel2 = find<Panel>("Panel2");
    Shape* Shape5 = find<Shape>("Shape5");
    Shape* Shape4 = find<Shape>("Shape4");
    Shape* Shape3 = find<Shape>("Shape3");
    Shape* Shape2 = find<Shape>("Shape2");
    SpeedButton* SpeedButton1 = find<SpeedButton>("SpeedButton1");
    QLabel* lbSchaal = find<QLabel>("lbSchaal");
    SpeedButton* SpeedButton2 = find<SpeedButton>("SpeedButton2");
    SpeedButton* sb_oog = find<SpeedButton>("sb_oog");
    SpeedButton* sbGrid = find<SpeedButton>("sbGrid");
    SpeedButton* sbFull = find<SpeedButton>("sbFull");
    SpeedButton* sbMuis = find<SpeedButton>("sbMuis");
    SpeedButton* SpeedButton3 = find<SpeedButton>("SpeedButton3");
    SpeedButton* SpeedButton4 = find<SpeedButton>("SpeedButton4");
    SpeedButton* SpeedButton5 = find<SpeedButton>("SpeedButton5");
    SpeedButton* SpeedButton6 = find<SpeedButton>("SpeedButton6");
    SpeedButton* sbStop = find<SpeedButton>("sbStop");
    QSlider* TrackBar1 = find<QSlider>("TrackBar1");
    SpeedButton* sbMeet = find<SpeedButton>("sbMeet");
    SpeedButton* sbLive = find<SpeedButton>("sbLive");
    MeasureLine* MeetLine = find<MeasureLine>("MeetLine");
    ImageControl* Image3 = find<ImageControl>("Image3");
    QPushButton* Button1 = find<QPushButton>("Button1");
    QPushButton* Button2 = find<QPushButton>("Button2");
    QCheckBox* cbScan = find<QCheckBox>("cbScan");
    QPushButton* Button3 = find<QPushButton>("Button3");
    QPushButton* Button4 = find<QPushButton>("Button4");
    // The capture view's pictures.
    CaptureImage* image = &form->captureImage();
    // The timers are their owners' children, not the window's.
    QTimer* Timer1 = &form->scanRun().pointerPauseTimer();
    // Taken by address from an accessor, so unlike the named controls it cannot be null.
    QTimer* Timer2 = &form->iconPanel().autoHideTimer();
    QTimer* Timer3 = &form->recapture().recaptureDelay();
    QTimer* Timer4 = &form->recapture().heartbeatTimer();
};

// The result holds bare pointers into the window. Call ui() again after FormFixture::restart(),
// since the old result then points into a destroyed window.
inline FormControls ui(TForm2& form) {
    return FormControls(form);
}
inline FormControls ui(TForm2* form) {
    return FormControls(*form);
}
// Takes smart pointers such as FormFixture::form. A plain TForm2 or TForm2* still goes to the
// overloads above, which win over a template that matches equally well.
template <typename Ptr> FormControls ui(const Ptr& form) {
    return FormControls(*form);
}

// Switches the search of icon slots 1, 2 and 3 on or off, as the icon panel's box does.
inline void searchSlots(TForm2& form, std::initializer_list<bool> flags) {
    // Walks the slots in step with the flags, so there must be no more flags than slots. Fewer
    // leave the rest as they were: {true, false} sets the first two and does not touch the third.
    auto slot = IconSlots.begin();
    for (bool on : flags)
        form.slotStore().setFlag(*slot++, on);
}
