// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls/Panel.h"

Panel::Panel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // A plain child widget paints no background, so without this the window would show through.
    setAutoFillBackground(true);
}

void Panel::enterEvent(QEnterEvent* event) {
    QFrame::enterEvent(event);
    emit mouseEntered();
}
