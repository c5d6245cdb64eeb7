// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/x11/X11LayerChoice.h"

LayerChoice chooseLayers(const QRect& area,
                         const std::function<std::optional<WindowBeneath>()>& nextDown) {
    LayerChoice choice;
    choice.uncovered = QRegion(area);
    while (!choice.uncovered.isEmpty()) {
        const std::optional<WindowBeneath> next = nextDown();
        if (!next)
            break;
        const WindowBeneath& w = *next;
        if (!w.viewable)
            continue;
        // Where the window shows on the screen, border included: its bounding shape, which
        // for a window without one is its outer rectangle.
        QRegion shown(w.inside.adjusted(-w.border, -w.border, w.border, w.border));
        if (w.boundingShape)
            shown &= *w.boundingShape;
        if (!choice.uncovered.intersects(shown))
            continue;
        // A border is drawn by the server on the screen and is not in the window's contents.
        if (w.format == 0 || !(choice.uncovered.intersected(shown) - w.inside).isEmpty()) {
            choice.unknown = true;
            break;
        }
        choice.layers.push_back({w.window, w.inside, w.border, shown, w.format, w.alpha});
        if (!w.alpha)
            choice.uncovered -= shown;
    }
    return choice;
}
