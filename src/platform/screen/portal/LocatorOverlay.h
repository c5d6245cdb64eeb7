// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Lies over the capture view while the screen is shot on a desktop that does not tell a
// window where it lies: it paints the view's locator strips (ViewLocator.h) and, when asked,
// makes everything else of the view transparent, so the shot shows what lies beneath it.
// The pointer passes through it.
class LocatorOverlay : public QWidget {
public:
    explicit LocatorOverlay(QWidget& view);

    // Covers the view, painted and handed to the window system before it returns.
    void showOver(bool clearInside);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_clearInside = false;
};
