// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/MapPixelRatio.h"

#include "calibration/PixelRatioChoice.h"
#include "settings/SettingsFile.h"

// Holds the ratio that choosePixelRatio derives from the setting and the desktop scale, and
// signals it only when it changes. The new value is stored before ratioChanged goes out, so
// listeners can already read it through ratio().
MapPixelRatio::MapPixelRatio(SettingsFile& settings, std::function<double()> desktopScale,
                             QObject* parent)
    : QObject(parent), m_settings(settings), m_desktopScale(std::move(desktopScale)) {}

void MapPixelRatio::update() {
    const double scale = m_desktopScale();
    const PixelRatioChoice choice =
        choosePixelRatio(m_settings.pixelRatio(SettingKey::PixelRatio), scale);
    const bool differs = choice.ratio != m_ratio;
    m_ratio = choice.ratio;
    if (differs)
        emit ratioChanged(m_ratio);
    if (choice.needsOneToOne && !m_advised) {
        // Set before the signal, so that a slot that leads back here does not repeat the advice.
        m_advised = true;
        emit advice(oneToOneAdvice(scale));
    }
}
