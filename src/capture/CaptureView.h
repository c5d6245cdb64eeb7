#pragma once

#include "platform/controls/ImageControl.h"

// The capture view holds two layers of the same size:
//  - the grab: the screen beneath the window as it was taken, never drawn on;
//  - the view (`picture()`): the grab plus what the program draws on it (safety circles,
//    zoom marks, debug marks), which is what the control shows and what is exported.
// Everything that reads the map (the scan, the pick loupe, the zoom level, the map or
// satellite count) reads the grab, so nothing the program draws can hide a cache icon or
// a slider mark from a later reading. A new grab replaces both layers.
class CaptureView : public ImageControl {
    Q_OBJECT
public:
    explicit CaptureView(QWidget* parent = nullptr);

    // The grab as taken (Format_RGB32), or a null image before the first grab.
    const QImage& grab() const { return m_grab; }

    // A new grab: both layers become `grab`; they share their pixels until the first drawing.
    void setGrab(const QImage& grab);

private:
    QImage m_grab;
};
