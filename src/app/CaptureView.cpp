#include "app/CaptureView.h"

#include "app/ScaleGuessLine.h"
#include "capture/CaptureImage.h"

#include <QPainter>
#include <QPaintEvent>

namespace {

// What the program drew over the map within `area` of the view (where the view differs from
// the grab: the circles, the zoom marks), opaque on a transparent picture of `area`'s size.
QImage drawingsIn(const CaptureImage& image, const QRect& area) {
    QImage drawings(area.size(), QImage::Format_ARGB32_Premultiplied);
    drawings.fill(Qt::transparent);
    const QImage& view = image.view();
    const QImage& grab = image.grab();
    if (grab.size() != view.size())
        return drawings; // nothing grabbed yet: nothing drawn on a map
    const QRect common = area & view.rect();
    for (int y = common.top(); y <= common.bottom(); ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(view.constScanLine(y));
        const auto* taken = reinterpret_cast<const QRgb*>(grab.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(drawings.scanLine(y - area.top()));
        for (int x = common.left(); x <= common.right(); ++x)
            if (shown[x] != taken[x])
                out[x - area.left()] = shown[x] | 0xff000000;
    }
    return drawings;
}

} // namespace

CaptureView::CaptureView(QWidget* parent) : ImageControl(parent) {}

void CaptureView::showImage(const CaptureImage* image) {
    m_image = image;
    update();
}

void CaptureView::setGuide(ViewGuide guide) {
    if (guide == m_guide)
        return;
    m_guide = guide;
    update();
}

void CaptureView::setScaleGuess(bool guess) {
    if (guess == m_scaleGuess)
        return;
    m_scaleGuess = guess;
    update();
}

void CaptureView::paintEvent(QPaintEvent* event) {
    const bool shown = m_image && !m_image->view().isNull();
    if (!shown && m_guide == ViewGuide::None && !m_scaleGuess)
        return;
    QPainter p(this);
    if (shown)
        p.drawImage(event->rect().topLeft(), m_image->view(), event->rect());
    QRect below = rect(); // what the scale's line leaves to the guide
    if (m_scaleGuess) {
        const QRect band = scaleGuessBand(font(), rect());
        below.setTop(band.bottom() + 1);
        if (band.intersects(event->rect())) {
            // The circles stay above the line: it covers the map, not what was found on it.
            paintScaleGuessLine(p, rect());
            if (shown)
                p.drawImage(band.topLeft(), drawingsIn(*m_image, band));
        }
    }
    if (m_guide != ViewGuide::None)
        paintViewGuide(p, below, m_guide);
}
