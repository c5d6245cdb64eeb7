// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/CircleSpans.h"

#include <algorithm>
#include <mutex>
#include <QImage>
#include <QPainter>

namespace {

constexpr QRgb Red = 0xffff0000;

// The rows of the mask are painted this many at a time: a band of a large circle's mask
// costs a few megabytes, not the whole square.
constexpr int BandRows = 256;

// The runs of pure red in the rows of `band`, whose first row is `top`, relative to `centre`.
void collectSpans(const QImage& band, int top, const QPoint& centre,
                  std::vector<CircleSpans::Span>& spans) {
    for (int y = 0; y < band.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        for (int x = 0; x < band.width();) {
            if (row[x] != Red) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < band.width() && row[x] == Red)
                ++x;
            spans.push_back({top + y - centre.y(), first - centre.x(), x - 1 - centre.x()});
        }
    }
}

} // namespace

// The mask is painted with the very calls that draw a circle on the capture: the disc
// ANDed with a fill (red, so the disc's pixels end red on white), the ring with the 2-pixel
// pen, on a white picture with room around the box.
CircleSpans::CircleSpans(int radius) : m_radius(radius) {
    const int side = 2 * radius + 6;
    const QPoint centre(radius + 3, radius + 3);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius);
    const QRectF ringPath = box.adjusted(1, 1, -1, -1);
    for (int top = 0; top < side; top += BandRows) {
        const int rows = std::min(BandRows, side - top);
        QImage disc(side, rows, QImage::Format_RGB32);
        disc.fill(Qt::white);
        {
            QPainter p(&disc);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 0, 0));
            p.drawEllipse(box.translated(0, -top));
        }
        collectSpans(disc, top, centre, m_disc);
        QImage ring(side, rows, QImage::Format_RGB32);
        ring.fill(Qt::white);
        {
            QPainter p(&ring);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setPen(QPen(QColor(255, 0, 0), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ringPath.translated(0, -top));
        }
        collectSpans(ring, top, centre, m_ring);
    }
}

std::shared_ptr<const CircleSpans> CircleSpans::of(int radius) {
    if (radius < 1 || radius > MaxRadius)
        return nullptr;
    // A scan draws at one radius; a new scale brings another. The last few are kept.
    constexpr size_t Kept = 4;
    static std::mutex guard;
    static std::vector<std::shared_ptr<const CircleSpans>> kept;
    const std::lock_guard<std::mutex> lock(guard);
    const auto found = std::find_if(kept.begin(), kept.end(), [radius](const auto& shape) {
        return shape->radius() == radius;
    });
    if (found != kept.end())
        return *found;
    std::shared_ptr<const CircleSpans> made(new CircleSpans(radius));
    if (kept.size() == Kept)
        kept.erase(kept.begin());
    kept.push_back(made);
    return made;
}
