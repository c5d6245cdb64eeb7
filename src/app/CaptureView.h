// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/controls/ImageControl.h"
#include "app/ScaleGuessLine.h"
#include "app/ViewGuide.h"

#include <QRect>
#include <vector>

class CaptureImage;

// The capture view: shows the view picture of a CaptureImage unscaled at its top left
// corner, with the newcomer's guide over it and, while the map scale is a guess, the line
// that says so across its top; it reports the pointer's moves and clicks over it. It paints
// straight from the owner's picture, so drawing a circle never copies the frame; what it
// draws over the picture is on the widget only, never in the picture.
class CaptureView : public ImageControl {
    Q_OBJECT
public:
    explicit CaptureView(QWidget* parent = nullptr);

    void showImage(const CaptureImage* image);
    // The shown picture may have changed its size: whether the control is opaque.
    void coverIfShown();
    // The picture changed within `area` of the view, or all of it for a null area: repainted
    // with the next frame. What the changes up to that frame (a scan's circles) repaint is
    // the bands of rows they make together, along each band the circles near each other one
    // rectangle (repaintBands): the window system is sent a few rectangles rather than each
    // piece of every circle's edge, without the wide gaps between circles far apart, and a
    // change costs the widget no more than adding it to the others.
    void viewChanged(const QRect& area);
    // The newcomer's guide drawn over the view (see ViewGuide).
    void setGuide(ViewGuide guide);
    ViewGuide guide() const { return m_guide; }
    // The line across the view's top that the scale is a guess (see ScaleGuessLine); the
    // guide lies below it. The line covers the map, not the circles' rings: they stay
    // visible across it (their fills do not, so the line stays readable).
    void setScaleGuess(bool guess);
    bool scaleGuess() const { return m_scaleGuess; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The changes since the last frame, as bands, marked for repainting.
    void markChanged();
    // The scale's line's layout, worked out again for another font, size or language.
    const ScaleGuessLayout& guessLayout();

    const CaptureImage* m_image = nullptr;
    ViewGuide m_guide = ViewGuide::None;
    bool m_scaleGuess = false;
    std::vector<uchar> m_scratch;   // the pieces a paint draws the circles on
    std::vector<QRect> m_changed;   // the areas changed, not yet marked for repainting
    ScaleGuessLayout m_guessLayout; // guessLayout()
};
