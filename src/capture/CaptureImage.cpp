// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CaptureImage.h"

void CaptureImage::setGrab(const QImage& grab) {
    m_grab =
        grab.format() == QImage::Format_RGB32 ? grab : grab.convertToFormat(QImage::Format_RGB32);
    m_view = m_grab;
    ++m_grabNumber;
    emit viewChanged(QRect());
}

void CaptureImage::ensureView() {
    if (!m_view.isNull())
        return;
    m_view = QImage(m_viewArea, QImage::Format_RGB32);
    m_view.fill(Qt::white);
    emit viewChanged(QRect());
}
