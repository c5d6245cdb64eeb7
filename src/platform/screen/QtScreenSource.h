// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/ScreenSource.h"

// Reads the screen with Qt's screen grab, screen by screen.
class QtScreenSource : public ScreenSource {
public:
    QPoint screenPosition(const QWidget& widget) const override;
    QRect primaryScreenGeometry() const override;
    QRect primaryAvailableGeometry() const override;
    void hideWindow(QWidget& window) override;
    QImage grab(const QRect& area) override;

protected:
    // How long to let the window system repaint what the hidden window covered.
    static constexpr int SettleMs = 100;
};
