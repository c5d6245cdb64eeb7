/*
 * Paints the requested part of a borrowed picture, then the guide over it; the setters store their
 * value and ask for a repaint.
 */
#include "app/CaptureView.h"

#include "capture/CaptureImage.h"

#include <QPainter>
#include <QPaintEvent>

CaptureView::CaptureView(QWidget* parent) : ImageControl(parent) {}

void CaptureView::showImage(const CaptureImage* image) {
    // Only the pointer is kept: the picture must outlive its use here, and null shows none.
    m_image = image;
    update();
}

void CaptureView::setGuide(ViewGuide guide) {
    if (guide == m_guide)
        return;
    m_guide = guide;
    update();
}

void CaptureView::paintEvent(QPaintEvent* event) {
    const bool shown = m_image && !m_image->view().isNull();
    if (!shown && m_guide == ViewGuide::None)
        return;
    QPainter p(this);
    if (shown)
        p.drawImage(event->rect().topLeft(), m_image->view(), event->rect());
    if (m_guide != ViewGuide::None)
        paintViewGuide(p, rect(), m_guide);
}
