// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/WholeIconPair.h"

#include "settings/SettingValues.h"
#include "templates/IconGeometry.h"
#include "templates/PickLoupe.h"

bool wholeIconSizeSupported(const QSize& size) {
    // The remainder test comes first so that the division below is exact: 40 x 40 leaves 8 and is
    // refused, 48 x 48 gives ratio 3.
    if (size.width() != size.height() || size.width() % TemplateSide != 0)
        return false;
    const int ratio = size.width() / TemplateSide;
    // An empty 0 x 0 image passes the test above with ratio 0, and a bare 16 x 16 template gives
    // 1; the lower bound refuses both.
    return ratio >= 2 && ratio <= MaxPixelRatioSetting;
}

QString wholeIconSizeRefusal(const QSize& size) {
    if (wholeIconSizeSupported(size))
        return QString();
    return QStringLiteral("It is %1 x %2 pixels; a whole icon is a square of %3 to %4 pixels, "
                          "a multiple of %5.")
        .arg(size.width())
        .arg(size.height())
        .arg(wholeIconSide(2))
        .arg(wholeIconSide(MaxPixelRatioSetting))
        .arg(TemplateSide);
}

bool wholeIconBelongs(const Bitmap& icon, const QImage& whole) {
    // Checking both sizes first keeps the pixel reads below inside the images.
    if (icon.width() != TemplateSide || icon.height() != TemplateSide ||
        !wholeIconSizeSupported(whole.size()))
        return false;
    const QImage image = whole.convertToFormat(QImage::Format_RGB32);
    const int offset = wholeIconOffset(image.width() / TemplateSide);
    for (int y = 0; y < PickSquare; ++y) {
        for (int x = 0; x < PickSquare; ++x) {
            // The mask drops the alpha byte, so only red, green and blue are compared.
            if ((image.pixel(offset + x, offset + y) & 0xFFFFFFu) !=
                (icon.image().pixel(x, y) & 0xFFFFFFu))
                return false;
        }
    }
    return true;
}
