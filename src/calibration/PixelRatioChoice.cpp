// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/PixelRatioChoice.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

namespace {

// Scales within this of a whole number count as whole (the desktop's DPI is an integer).
constexpr double WholeTolerance = 0.01;

} // namespace

PixelRatioChoice choosePixelRatio(const PixelRatioSetting& setting, double desktopScale) {
    // A ratio set by hand is passed on unclamped, and the desktop scale plays no part.
    if (!setting.automatic)
        return {setting.ratio, false};
    const double whole = std::round(desktopScale);
    // At 1.25 the nearest whole is 1, off by 0.25, so the ratio is 1 with advice needed. The
    // negated test also catches NaN, which like zero or less gives 1 without advice.
    if (!(desktopScale > 0) || std::abs(desktopScale - whole) > WholeTolerance)
        return {1, desktopScale > 0};
    // The lower bound matters for a tiny scale such as 0.005, which rounds to 0 within the
    // tolerance.
    return {int(std::clamp(whole, 1.0, double(MaxPixelRatio))), false};
}

int oneToOneBrowserZoom(double desktopScale) {
    // The scale must be above zero, as it is whenever choosePixelRatio sets needsOneToOne.
    return int(std::lround(100.0 / desktopScale));
}

QString oneToOneAdvice(double desktopScale) {
    const int scalePercent = int(std::lround(desktopScale * 100.0));
    // Each arg fills the lowest numbered marker left, so the order counts: 1.25 gives 125, then
    // 80.
    return QCoreApplication::translate(
               "PixelRatioChoice",
               "Het beeldscherm staat op %1 %. Bij deze schaal tekent de browser de "
               "cache-iconen steeds een beetje anders, zodat Ringwacht ze niet herkent. Laat "
               "de browser de kaart 1:1 tekenen: zet de zoom van de browser op %2 % "
               "(Ctrl en - of Ctrl en +). Dan is elke pixel van de kaart precies één pixel "
               "op het scherm.")
        .arg(scalePercent)
        .arg(oneToOneBrowserZoom(desktopScale));
}
