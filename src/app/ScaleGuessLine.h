// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

// The line across the capture view's top while the map scale is a guess (MapScale::isGuess):
// a warning band that says how to give the scale, drawn over the view (never into the
// picture the scans read). Not dashed circles: dashes tell another radius.

// The line's text.
QString scaleGuessText();

// The band the line takes along the top of `view` with `font`: as wide as the view, as tall
// as the text wrapped to it.
QRect scaleGuessBand(const QFont& font, const QRect& view);

// Draws the line into `view` (the capture view's rectangle) with `painter`, in its font.
void paintScaleGuessLine(QPainter& painter, const QRect& view);
