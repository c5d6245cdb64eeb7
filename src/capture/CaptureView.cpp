/*
 * Converts each grab to RGB32 where needed, keeps it and shows it.
 */
#include "capture/CaptureView.h"

CaptureView::CaptureView(QWidget* parent) : ImageControl(parent) {}

void CaptureView::setGrab(const QImage& grab) {
    m_grab =
        grab.format() == QImage::Format_RGB32 ? grab : grab.convertToFormat(QImage::Format_RGB32);
    setPicture(m_grab);
}
