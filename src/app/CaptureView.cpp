#include "app/CaptureView.h"

#include "capture/CaptureImage.h"

#include <QPainter>
#include <QPaintEvent>

CaptureView::CaptureView(QWidget* parent) : ImageControl(parent) {}

void CaptureView::showImage(const CaptureImage* image) {
    m_image = image;
    update();
}

void CaptureView::paintEvent(QPaintEvent* event) {
    if (!m_image || m_image->view().isNull())
        return;
    QPainter p(this);
    p.drawImage(event->rect().topLeft(), m_image->view(), event->rect());
}
