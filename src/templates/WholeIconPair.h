// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/Bitmap.h"

#include <QImage>
#include <QString>

// How a whole icon (taught at a map pixel ratio of 2 or more) and its template belong
// together. A pick cuts both from one grab around one point: the template's picked square
// (its first PickSquare columns and rows) is pixel for pixel the middle of the whole icon. So
// a pair read from files shows by its pixels whether the two were taught together, also for
// files written before anything else marked them, and a pair that a cut-short save left half
// new and half old is told apart without a mark in the files.

// Whether `size` is a whole icon's for a pixel ratio the program supports: 16 N x 16 N for a
// whole number N from 2 to the pixel-ratio setting's largest.
bool wholeIconSizeSupported(const QSize& size);

// Why a whole icon of `size` is refused; an empty text for a supported size.
QString wholeIconSizeRefusal(const QSize& size);

// Whether `whole` was cut with `icon`: the template is 16 x 16, the whole icon of a supported
// size, and the template's picked square is the middle of the whole icon.
bool wholeIconBelongs(const Bitmap& icon, const QImage& whole);
