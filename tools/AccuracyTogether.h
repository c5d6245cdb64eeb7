// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QStringList>
#include <QTextStream>

// ringwacht-accuracy --together N: many kinds taught at once. On every rendering of the corpus
// N kinds (TogetherKinds in AccuracyTogether.cpp: pairs that differ only in colour or only in
// the glyph, a greyed copy of one of them, and kinds of other shapes) are each taught from one
// of their markers, and the whole rendering is scanned once with all of them, as the program
// scans its kinds; then again from other markers, `teachers` times in all. Each teaching is
// scored per taught kind:
//   recall     the markers of the kind wholly in view that got a circle of the kind;
//   precision  the circles of the kind that sit on a marker of the kind (centred as taught,
//              within 2 pixels), one per marker: a circle of one kind on a marker of
//              another counts against the precision of its kind.
// "Each alone" scores the same teachings scanned one kind at a time, the hits put together:
// the circles the scan drew when every kind was matched on its own.
// Prints a row per rendering: the worst recall / precision over the kinds and teachings, each
// alone and together, and how many circles sat on a marker of another kind.
struct TogetherOptions {
    int kinds = 12;
    int teachers = 4;
    int tolerance = 0;
    bool detail = false; // name every fault, and why
    bool middleOnly = false;
};

// Scores the renderings `pngs` of `folder`; 0 when every cell of the kinds together is 100 %,
// 1 when one is not, 2 when a rendering cannot be read or lacks the kinds.
int scoreTogether(const QDir& folder, const QStringList& pngs, const TogetherOptions& options,
                  QTextStream& out);
