// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CaptureView.h"

#include "app/ScaleGuessLine.h"
#include "capture/CaptureImage.h"
#include "capture/ViewOverlay.h"

#include <algorithm>
#include <cstring>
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
    const QImage& grab = image.grab();
    if (grab.size() != image.viewBase().size())
        return rings; // nothing grabbed yet: no circles
    const QRect common = area & grab.rect();
    const QImage view = image.viewPart(common);
    for (int y = common.top(); y <= common.bottom(); ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(view.constScanLine(y - common.top()));
        const auto* taken = reinterpret_cast<const QRgb*>(grab.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(rings.scanLine(y - area.top()));
        for (int x = common.left(); x <= common.right(); ++x)
            if ((shown[x - common.left()] | 0xff000000) == RingRed &&
                (taken[x] | 0xff000000) != RingRed)
                out[x - area.left()] = RingRed;
    }
    return rings;
}

// At most this many rows are drawn on at a time, so the buffer stays small under any circle.
constexpr int PieceRows = 64;

// The rows of `region` as pieces: each band of rows of the same height from its first pixel
// to its last, so a scan's overlapping circles make a few pieces rather than many; a tall
// band cut every PieceRows rows.
std::vector<QRect> bandsOf(const QRegion& region) {
    std::vector<QRect> bands;
    for (const QRect& rect : region) {
        if (!bands.empty() && bands.back().top() == rect.top() &&
            bands.back().bottom() == rect.bottom())
            bands.back() |= rect;
        else
            bands.push_back(rect);
    }
    std::vector<QRect> pieces;
    for (const QRect& band : bands)
        for (int top = band.top(); top <= band.bottom(); top += PieceRows)
            pieces.emplace_back(band.left(), top, band.width(),
                                std::min(PieceRows, band.bottom() - top + 1));
    return pieces;
}

// The view within `area` as shown: its pixels drawn as they are, and where the overlay (the
// safety circles) draws, a copy of just those bands (in `scratch`, kept from paint to paint)
// with the overlay drawn on them. The view itself is never copied whole to be shown.
void paintView(QPainter& p, const CaptureImage& image, const QRegion& area,
               std::vector<uchar>& scratch) {
    const QImage& base = image.viewBase();
    const ViewOverlay* overlay = image.pendingOverlay();
    const QRegion covered = overlay ? overlay->overlayArea() & area : QRegion();
    for (const QRect& piece : area - covered)
        p.drawImage(piece.topLeft(), base, piece);
    const int depth = base.depth() / 8;
    for (const QRect& band : bandsOf(covered)) {
        const qsizetype rowBytes = qsizetype(band.width()) * depth;
        scratch.resize(std::max(scratch.size(), size_t(rowBytes * band.height())));
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(scratch.data() + rowBytes * y,
                        base.constScanLine(band.top() + y) + qsizetype(band.left()) * depth,
                        size_t(rowBytes));
        QImage part(scratch.data(), band.width(), band.height(), rowBytes, base.format());
        overlay->drawOverlay(part, band.topLeft());
        p.drawImage(band.topLeft(), part);
    }
}

} // namespace

CaptureView::CaptureView(QWidget* parent) : ImageControl(parent) {}

void CaptureView::showImage(const CaptureImage* image) {
    m_image = image;
    update();
}

// Where the picture covers the whole control, nothing of the window's background shows
// through it: the background is not painted under it first.
void CaptureView::coverIfShown() {
    const bool covers =
        m_image && !m_image->viewBase().isNull() && m_image->viewBase().rect().contains(rect());
    if (covers != testAttribute(Qt::WA_OpaquePaintEvent))
        setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void CaptureView::resizeEvent(QResizeEvent* event) {
    ImageControl::resizeEvent(event);
    coverIfShown();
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
    const bool shown = m_image && !m_image->viewBase().isNull();
    if (!shown && m_guide == ViewGuide::None && !m_scaleGuess)
        return;
    QPainter p(this);
    if (shown)
        paintView(p, *m_image, event->region() & m_image->viewBase().rect(), m_scratch);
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
