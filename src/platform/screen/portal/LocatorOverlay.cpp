// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/portal/LocatorOverlay.h"

#include "platform/screen/portal/ViewLocator.h"

#include <QCoreApplication>
#include <QPainter>

LocatorOverlay::LocatorOverlay(QWidget& view) : QWidget(&view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void LocatorOverlay::showOver(bool clearInside) {
    m_clearInside = clearInside;
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // Painted at once rather than queued; the event round then handles what is pending but holds
    // back user input, so no click or key is handled inside this call.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LocatorOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode replaces pixels; with the default blending, the transparent fill would change
    // nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_clearInside)
        painter.fillRect(rect(), Qt::transparent);
    paintLocatorStrips(painter, size());
}
