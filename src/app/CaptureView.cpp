// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CaptureView.h"

#include "app/ScaleGuessLine.h"
#include "capture/CaptureImage.h"

#include <QPainter>
#include <QPaintEvent>

namespace {

// The safety circles' rings within `area` of the view: where the view is the rings' opaque
// pure red (see SafetyCircle) and the grab is not, on a transparent picture of `area`'s size.
// Their light fills are left out: over the line they would hide its text.
QImage ringsIn(const CaptureImage& image, const QRect& area) {
    constexpr QRgb RingRed = 0xffff0000;
    QImage rings(area.size(), QImage::Format_ARGB32_Premultiplied);
    rings.fill(Qt::transparent);
    const QImage& view = image.view();
    const QImage& grab = image.grab();
    if (grab.size() != view.size())
        return rings; // nothing grabbed yet: no circles
    const QRect common = area & view.rect();
    for (int y = common.top(); y <= common.bottom(); ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(view.constScanLine(y));
        const auto* taken = reinterpret_cast<const QRgb*>(grab.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(rings.scanLine(y - area.top()));
        for (int x = common.left(); x <= common.right(); ++x)
            if ((shown[x] | 0xff000000) == RingRed && (taken[x] | 0xff000000) != RingRed)
                out[x - area.left()] = RingRed;
    }
    return rings;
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
            // The circles' rings stay above the line: it covers the map, not what was found.
            paintScaleGuessLine(p, rect());
            if (shown)
                p.drawImage(band.topLeft(), ringsIn(*m_image, band));
        }
    }
    if (m_guide != ViewGuide::None)
        paintViewGuide(p, below, m_guide);
}
