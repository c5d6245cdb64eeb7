// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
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

// Where the line lies in `view` with `font`, its text and how it is set: worked out once for
// a font, a size and a language, since laying the text out costs more than drawing it.
struct ScaleGuessLayout {
    QFont font;
    QRect view;
    QString text;
    QRect band;           // scaleGuessBand
    QRect area;           // the text's
    bool oneLine = false; // on one line, its first words in bold (`headWidth` wide)
    int headWidth = 0;
};
ScaleGuessLayout scaleGuessLayout(const QFont& font, const QRect& view);
// Whether `layout` is the one of `font` and `view` in the language now.
bool scaleGuessLayoutOf(const ScaleGuessLayout& layout, const QFont& font, const QRect& view);

// Draws the line into `view` (the capture view's rectangle) with `painter`, in its font.
void paintScaleGuessLine(QPainter& painter, const QRect& view);
// The same as laid out (for the painter's font).
void paintScaleGuessLine(QPainter& painter, const ScaleGuessLayout& layout);
