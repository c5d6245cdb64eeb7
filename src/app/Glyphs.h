// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

// The pictures on the toolbar buttons, drawn in code so they stay crisp at 16 x 16.
namespace Glyphs {
QImage screenshot();                  // a camera: "Neem screenshot"
QImage startScan();                   // an eye: "Start scan"
QImage gridScan();                    // a grid: "Gridscan"
QImage fullScan();                    // a screen with corner marks: "Volledig scherm scan"
QImage pointerScan();                 // a mouse pointer: "Muispointer scan"
QImage saveEdit();                    // a disk with a pencil: "Save & edit"
QImage ruler();                       // a ruler: "Meet schaal"
QImage stopScan();                    // a stop sign
QImage live();                        // a red dot sending waves: "Volg de kaart"
QImage kinds();                       // a list of three coloured icons: the kinds panel
QImage disabled(const QImage& glyph); // the grey image a disabled button shows
QIcon programIcon();                  // a red safety ring around a cache box
} // namespace Glyphs
