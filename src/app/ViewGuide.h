// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

// What the capture view says to a newcomer, drawn over it (no dialog, nothing to close):
// before the first grab a short guide in place of the empty view, the steps with the
// toolbar's own pictures beside them; after it, while no slot holds an icon, one line along
// the view's top saying how to teach one.
enum class ViewGuide {
    None,
    FirstSteps, // no grab yet
    TeachLine,  // a grab, no icon taught
};

// The guide's texts, in their order (for tests and screen readers).
QStringList viewGuideTexts(ViewGuide guide);

// Draws the guide into `view` (the capture view's rectangle) with `painter`.
void paintViewGuide(QPainter& painter, const QRect& view, ViewGuide guide);
