/*
 * Turns the track bar's position into a scale, fits its caption into the label and draws circles
 * of the matching size. Everything hangs on m_scaleMeters: scaleBarChanged sets it and refreshes
 * the label, while setScaleMeters leaves the label to a later showScale call. A circle keeps the
 * scale and ratio it was drawn with.
 */
#include "scan/SafetyCircles.h"

#include "app/Setup.h"
#include "calibration/MapPixelRatio.h"
#include "platform/controls/ImageControl.h"
#include "scan/MapScale.h"
#include "scan/SafetyCircle.h"

#include <optional>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>

SafetyCircles::SafetyCircles(ImageControl& view, QSlider& scaleBar, QLabel& scaleLabel,
                             Setup& setup, const MapPixelRatio& pixelRatio)
    : m_view(view), m_scaleBar(scaleBar), m_scaleLabel(scaleLabel), m_setup(setup),
      m_pixelRatio(pixelRatio) {}

double SafetyCircles::metersPerPixel() const {
    const MapScaleStep* step = scaleStepFor(m_scaleMeters);
    // A scale without a step counts as 200 m.
    return step ? step->metersPerPixel : scaleStepFor(200)->metersPerPixel;
}

void SafetyCircles::scaleBarChanged() {
    if (const MapScaleStep* step = scaleStepAt(m_scaleBar.value()))
        m_scaleMeters = step->meters;
    showScale();
}

void SafetyCircles::showScale() {
    const QString caption = scaleCaption(m_scaleMeters, m_pixelRatio.ratio());
    // The toolbar is narrow: a caption with the ratio gets a smaller font until it fits.
    QFont font = m_scaleLabel.parentWidget() ? m_scaleLabel.parentWidget()->font() : QFont();
    // A font sized in pixels reports -1 points, which would end the loop below at once, so its
    // real point size is set first.
    font.setPointSizeF(QFontInfo(font).pointSizeF());
    while (font.pointSizeF() > 5 &&
           QFontMetrics(font).horizontalAdvance(caption) > m_scaleLabel.width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    m_scaleLabel.setFont(font);
    m_scaleLabel.setText(caption);
}

int SafetyCircles::radius() const {
    return safetyRadius(metersPerPixel()) * m_pixelRatio.ratio();
}

void SafetyCircles::markCache(int x, int y) {
    // Of window pixels 0 to 15, 7 is one of the two middle ones.
    const QPoint centre(x + 7, y + 7);
    const int circleRadius = radius();
    std::optional<int> shade;
    {
        // Lives only for this block, so it ends before the drawing starts.
        const Setup::Action oneRead(m_setup);
        if (m_setup.flag(Setup::Key::Fill))
            shade = fillShade(m_setup.integer(Setup::Key::FillLight));
    }
    const QRect drawn = drawSafetyCircle(m_view.picture(), centre, circleRadius, shade);
    // Shown with the next frame: a scan handles events once per display frame.
    m_view.update(drawn);
}
