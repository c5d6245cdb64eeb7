#include "calibration/MapPixelRatio.h"

#include "app/Setup.h"
#include "calibration/PixelRatio.h"
#include "platform/controls/MessageDialog.h"

MapPixelRatio::MapPixelRatio(QWidget* window, Setup& setup, std::function<double()> desktopScale)
    : m_window(window), m_setup(setup), m_desktopScale(std::move(desktopScale)) {}

void MapPixelRatio::update() {
    const double scale = m_desktopScale();
    const PixelRatioChoice choice = choosePixelRatio(m_setup.text(Setup::Key::PixelRatio), scale);
    const bool differs = choice.ratio != m_ratio;
    m_ratio = choice.ratio;
    if (differs && changed)
        changed();
    if (choice.needsOneToOne && !m_advised) {
        m_advised = true;
        showWarningMessage(m_window, oneToOneAdvice(scale));
    }
}
