// SPDX-License-Identifier: GPL-3.0-or-later
// The scale bar finder on any pixels: the first two bytes give the picture's width and
// height (1 to 256 each), the rest its pixels, one byte a grey level, repeated as the input
// runs short. Every box or line found must lie in the picture and be of a likely size; a box
// holds its label, a line has its label in the picture beside it, steps their two labels under
// them, and a content box is longer than its length by its borders.
#include "calibration/ScaleBarFinder.h"

#include <cstdlib>
#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const int width = data[0] + 1;
    const int height = data[1] + 1;
    QImage image(width, height, QImage::Format_RGB32);
    size_t at = 2;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint8_t grey = data[at];
            line[x] = qRgb(grey, grey, grey);
            at = at + 1 < size ? at + 1 : 2;
        }
    }
    for (const ScaleBarBox& box : findScaleBarBoxes(image)) {
        // A line's label lies beside it and the labels of steps under them: in the picture.
        const bool beside =
            box.form == ScaleBarBox::Form::Line || box.form == ScaleBarBox::Form::Steps;
        const bool labelPlaced = beside ? image.rect().contains(box.label) && !box.label.isEmpty()
                                        : box.box.contains(box.label);
        const bool halfPlaced = box.form != ScaleBarBox::Form::Steps ||
                                (image.rect().contains(box.halfLabel) && !box.halfLabel.isEmpty());
        // A content box's length is its inside's, between its borders. A bar found by its
        // colour adds what the pixels beside its two ends cover of them, at most one each.
        const int outer = box.box.width();
        const bool lengthFits = box.form == ScaleBarBox::Form::ContentBox ? box.length < outer - 1
                                : box.byColour ? box.length >= outer && box.length <= outer + 2
                                               : box.length == outer;
        if (!image.rect().contains(box.box) || !labelPlaced || !halfPlaced || !lengthFits ||
            box.length < ScaleBarLimits::MinLength || box.length > ScaleBarLimits::MaxLength)
            std::abort();
    }
    return 0;
}
