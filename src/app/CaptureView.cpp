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

// The rows of `region` as bands: each run of rows of the same height from its first pixel to
// its last, so a scan's overlapping circles make a few bands rather than many pieces.
std::vector<QRect> bandsOf(const QRegion& region) {
    std::vector<QRect> bands;
    for (const QRect& rect : region) {
        if (!bands.empty() && bands.back().top() == rect.top() &&
            bands.back().bottom() == rect.bottom())
            bands.back() |= rect;
        else
            bands.push_back(rect);
    }
    return bands;
}

// The bands of `region` as one region (they lie one under the other, apart).
QRegion bandRegion(const QRegion& region) {
    const std::vector<QRect> bands = bandsOf(region);
    QRegion joined;
    joined.setRects(bands.data(), int(bands.size()));
    return joined;
}

// The bands of `region` cut every PieceRows rows.
std::vector<QRect> piecesOf(const QRegion& region) {
    std::vector<QRect> pieces;
    for (const QRect& band : bandsOf(region))
        for (int top = band.top(); top <= band.bottom(); top += PieceRows)
            pieces.emplace_back(band.left(), top, band.width(),
                                std::min(PieceRows, band.bottom() - top + 1));
    return pieces;
}

// The view within `area` as shown: its pixels drawn as they are, and where the overlay (the
// safety circles) draws, a copy of just the bands of rows it covers (in `scratch`, kept from
// paint to paint) with the overlay drawn on them. The view itself is never copied whole to be
// shown.
void paintView(QPainter& p, const CaptureImage& image, const QRegion& area,
               std::vector<uchar>& scratch) {
    const QImage& base = image.viewBase();
    const ViewOverlay* overlay = image.pendingOverlay();
    const QRegion covered = overlay ? overlay->overlayArea() & area : QRegion();
    const std::vector<QRect> pieces = piecesOf(covered);
    QRegion drawnOn;
    drawnOn.setRects(pieces.data(), int(pieces.size()));
    for (const QRect& rest : area - drawnOn)
        p.drawImage(rest.topLeft(), base, rest);
    const int depth = base.depth() / 8;
    for (const QRect& piece : pieces) {
        const qsizetype rowBytes = qsizetype(piece.width()) * depth;
        scratch.resize(std::max(scratch.size(), size_t(rowBytes * piece.height())));
        for (int y = 0; y < piece.height(); ++y)
            std::memcpy(scratch.data() + rowBytes * y,
                        base.constScanLine(piece.top() + y) + qsizetype(piece.left()) * depth,
                        size_t(rowBytes));
        QImage part(scratch.data(), piece.width(), piece.height(), rowBytes, base.format());
        overlay->drawOverlay(part, piece.topLeft());
        // Within the repainted area the piece is drawn as one rectangle, the quickest way.
        const QRegion shown = area & piece;
        if (shown.rectCount() == 1)
            p.setClipRect(shown.boundingRect());
        else
            p.setClipRegion(shown);
        p.drawImage(piece.topLeft(), part);
    }
    p.setClipping(false);
}

} // namespace

CaptureView::CaptureView(QWidget* parent) : ImageControl(parent) {}

void CaptureView::showImage(const CaptureImage* image) {
    m_image = image;
    update();
}

// Where the picture covers the whole control, nothing of the window's background shows
// through it: the background is not painted under it first.
void CaptureView::viewChanged(const QRect& area) {
    if (area.isNull()) {
        m_changed = QRegion();
        coverIfShown();
        update();
        return;
    }
    if (m_changed.isEmpty()) {
        // The first change asks for the next frame; the frame's request marks them all.
        update(area);
        window()->installEventFilter(this);
    }
    m_changed += area;
}

bool CaptureView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::UpdateRequest)
        markChanged();
    return ImageControl::eventFilter(watched, event);
}

void CaptureView::markChanged() {
    if (m_changed.isEmpty())
        return;
    const QRegion bands = bandRegion(m_changed);
    m_changed = QRegion();
    update(bands);
}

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
    markChanged(); // painted by other means than the frame's request: with the next one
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
