// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CaptureImage.h"

#include "capture/ViewOverlay.h"

// Keeps the grab and the view, and puts off drawing the overlay into the view. Both view() forms
// go through drawOverlayIn, which asks pendingOverlay what is left to draw and then sets
// m_overlayDrawnIn, so it is drawn once; setGrab and resetView clear that flag.
void CaptureImage::setGrab(const QImage& grab) {
    m_grab =
        grab.format() == QImage::Format_RGB32 ? grab : grab.convertToFormat(QImage::Format_RGB32);
    m_view = m_grab;
    m_overlayDrawnIn = false;
    ++m_grabNumber;
    emit viewChanged(QRect());
}

QImage& CaptureImage::view() {
    drawOverlayIn();
    return m_view;
}

const QImage& CaptureImage::view() const {
    drawOverlayIn();
    return m_view;
}

const ViewOverlay* CaptureImage::pendingOverlay() const {
    // An overlay without rectangles leaves the flag unset, so rectangles it gets later are still
    // drawn.
    if (m_overlayDrawnIn || !m_overlay || m_view.isNull() || m_overlay->overlayRects().empty())
        return nullptr;
    return m_overlay;
}

QImage CaptureImage::viewPart(const QRect& area) const {
    QImage part = m_view.copy(area);
    // Pixel (0, 0) of the copy is area.topLeft() in the view, hence the origin passed along.
    if (const ViewOverlay* overlay = pendingOverlay())
        overlay->drawOverlay(part, area.topLeft());
    return part;
}

void CaptureImage::resetView(const QImage& unmarked) {
    m_view = unmarked;
    m_overlayDrawnIn = false;
}

// The one full copy of the view, made only when a whole picture with the overlay is asked for.
void CaptureImage::drawOverlayIn() const {
    const ViewOverlay* overlay = pendingOverlay();
    if (!overlay)
        return;
    overlay->drawOverlay(m_view, QPoint(0, 0));
    m_overlayDrawnIn = true;
}

void CaptureImage::ensureView() {
    if (!m_view.isNull())
        return;
    m_view = QImage(m_viewArea, QImage::Format_RGB32);
    m_view.fill(Qt::white);
    emit viewChanged(QRect());
}
