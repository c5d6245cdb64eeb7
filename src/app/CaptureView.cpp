// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CaptureView.h"

#include "app/RepaintBands.h"
#include "app/ScaleGuessLine.h"
#include "capture/CaptureImage.h"
#include "capture/ViewOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <QPaintEngine>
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

// Circles closer than this along a band of rows are repainted as one rectangle: the pixels
// between them cost less to copy than another rectangle costs to paint and to send
// (window_scan_bench).
constexpr int JoinGap = 512;

// The pixels the painter draws `rect` (in its own coordinates) on, as a picture sharing
// them, where it draws straight into a picture of `format` (or its premultiplied form with
// the same opaque pixels) at one pixel a pixel and a whole-pixel offset: the window's buffer
// as a rule. Null where it draws otherwise (a scaled screen, a printer, another format).
QImage drawnOn(QPainter& p, const QRect& rect, QImage::Format format) {
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image)
        return QImage();
    auto* target = static_cast<QImage*>(device);
    const bool sameFormat =
        target->format() == format ||
        (format == QImage::Format_RGB32 && target->format() == QImage::Format_ARGB32_Premultiplied);
    const QTransform toDevice = p.deviceTransform();
    if (!sameFormat || target->devicePixelRatio() != 1.0 ||
        toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
        toDevice.dy() != std::floor(toDevice.dy()))
        return QImage();
    const QRect at = rect.translated(int(toDevice.dx()), int(toDevice.dy()));
    if (!target->rect().contains(at))
        return QImage();
    // constBits: the painter's picture is written in place, never detached from it.
    uchar* first = const_cast<uchar*>(target->constBits()) +
                   qsizetype(at.y()) * target->bytesPerLine() +
                   qsizetype(at.x()) * (target->depth() / 8);
    return QImage(first, at.width(), at.height(), target->bytesPerLine(), target->format());
}

// The view within `rect` as shown: its pixels drawn as they are, and where the overlay (the
// safety circles) draws, the overlay drawn on them. Where the painter draws straight into a
// picture (the window's buffer), the overlay is drawn there on the view's pixels just drawn;
// elsewhere on a copy of just the pieces its circles make (in `scratch`, kept from paint to
// paint). The view itself is never copied whole to be shown.
void paintViewRect(QPainter& p, const QImage& base, const ViewOverlay* overlay, const QRect& rect,
                   std::vector<uchar>& scratch) {
    const auto touches = [&rect](const QRect& circle) { return circle.intersects(rect); };
    const std::vector<QRect> none;
    const std::vector<QRect>& circles = overlay ? overlay->overlayRects() : none;
    if (std::none_of(circles.begin(), circles.end(), touches)) {
        p.drawImage(rect.topLeft(), base, rect);
        return;
    }
    if (QImage shown = drawnOn(p, rect, base.format()); !shown.isNull()) {
        p.drawImage(rect.topLeft(), base, rect);
        overlay->drawOverlay(shown, rect.topLeft());
        return;
    }
    std::vector<QRect> inside;
    for (const QRect& circle : circles)
        if (touches(circle))
            inside.push_back(circle & rect);
    const std::vector<QRect> bands = repaintBands(inside, JoinGap);
    qint64 covered = 0;
    for (const QRect& band : bands)
        covered += qint64(band.width()) * band.height();
    if (covered != qint64(rect.width()) * rect.height())
        for (const QRect& rest : QRegion(rect) - bandedRegion(bands))
            p.drawImage(rest.topLeft(), base, rest);
    const int depth = base.depth() / 8;
    for (const QRect& band : bands) {
        const qsizetype rowBytes = qsizetype(band.width()) * depth;
        for (int top = band.top(); top <= band.bottom(); top += PieceRows) {
            const int rows = std::min(PieceRows, band.bottom() - top + 1);
            scratch.resize(std::max(scratch.size(), size_t(rowBytes * rows)));
            for (int y = 0; y < rows; ++y)
                std::memcpy(scratch.data() + rowBytes * y,
                            base.constScanLine(top + y) + qsizetype(band.left()) * depth,
                            size_t(rowBytes));
            QImage part(scratch.data(), band.width(), rows, rowBytes, base.format());
            overlay->drawOverlay(part, QPoint(band.left(), top));
            p.drawImage(QPoint(band.left(), top), part);
        }
    }
}

// The view within `area` as shown, rectangle by rectangle.
void paintView(QPainter& p, const CaptureImage& image, const QRegion& area,
               std::vector<uchar>& scratch) {
    for (const QRect& rect : area)
        paintViewRect(p, image.viewBase(), image.pendingOverlay(), rect, scratch);
}

} // namespace

CaptureView::CaptureView(QWidget* parent) : ImageControl(parent) {}

void CaptureView::showImage(const CaptureImage* image) {
    // Only the pointer is kept: the picture must outlive its use here, and null shows none.
    m_image = image;
    update();
}

// Where the picture covers the whole control, nothing of the window's background shows
// through it: the background is not painted under it first.
void CaptureView::viewChanged(const QRect& area) {
    if (area.isNull()) {
        m_changed.clear();
        coverIfShown();
        update();
        return;
    }
    if (m_changed.empty()) {
        // The first change asks for the next frame; the frame's request marks them all.
        update(area);
        window()->installEventFilter(this);
    }
    m_changed.push_back(area);
}

bool CaptureView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::UpdateRequest)
        markChanged();
    return ImageControl::eventFilter(watched, event);
}

void CaptureView::markChanged() {
    if (m_changed.empty())
        return;
    const QRegion bands = bandedRegion(repaintBands(m_changed, JoinGap));
    m_changed.clear();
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

const ScaleGuessLayout& CaptureView::guessLayout() {
    if (!scaleGuessLayoutOf(m_guessLayout, font(), rect()))
        m_guessLayout = scaleGuessLayout(font(), rect());
    return m_guessLayout;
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
        const ScaleGuessLayout& layout = guessLayout();
        const QRect& band = layout.band;
        below.setTop(band.bottom() + 1);
        // Drawn where the repaint reaches it: a scan's circles below it leave it as it is.
        const QRect repainted = (event->region() & band).boundingRect();
        if (!repainted.isEmpty()) {
            // The circles' rings stay above the line: it covers the map, not what was found.
            paintScaleGuessLine(p, layout);
            if (shown)
                p.drawImage(repainted.topLeft(), ringsIn(*m_image, repainted));
        }
    }
    if (m_guide != ViewGuide::None)
        paintViewGuide(p, below, m_guide);
}
