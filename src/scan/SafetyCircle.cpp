// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SafetyCircle.h"

#include "calibration/SafetyRadius.h"
#include "scan/CircleSpans.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

namespace {
constexpr double Pi = 3.14159265358979323846;
}

namespace {

constexpr QRgb RingRed = 0xffff0000;

// The painter's circle, for radii beyond the kept shapes.
void paintSafetyCircle(QImage& capture, const QPoint& centre, int radius,
                       std::optional<int> fillShadeValue) {
    const QRectF box(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius);
    // A 2-pixel pen centred on this path lies inside the box.
    const QRectF ring = box.adjusted(1, 1, -1, -1);
    QPainter p(&capture);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (fillShadeValue) {
        const int g = *fillShadeValue;
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, g, g));
        p.drawEllipse(box);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
}

// Applies `apply` to every pixel of the spans of a shape at `centre` that lies on `part`
// (whose top left is capture pixel `origin`).
template <typename Apply>
void forSpans(QImage& part, const QPoint& origin, const QPoint& centre,
              const std::vector<CircleSpans::Span>& spans, Apply apply) {
    const int cx = centre.x() - origin.x();
    const int cy = centre.y() - origin.y();
    const int width = part.width();
    const int height = part.height();
    uchar* bits = part.bits();
    const qsizetype stride = part.bytesPerLine();
    // The spans run down the rows: only those on the part's rows are looked at.
    const auto onPart =
        std::lower_bound(spans.begin(), spans.end(), -cy,
                         [](const CircleSpans::Span& span, int dy) { return span.dy < dy; });
    for (auto span = onPart; span != spans.end() && cy + span->dy < height; ++span) {
        const int y = cy + span->dy;
        const int x0 = std::max(0, cx + span->x0);
        const int x1 = std::min(width - 1, cx + span->x1);
        auto* row = reinterpret_cast<QRgb*>(bits + stride * y);
        for (int x = x0; x <= x1; ++x)
            row[x] = apply(row[x]);
    }
}

} // namespace

int fillShade(int lightPercent) {
    // 30 gives 7650 / 100 = 76.5, which goes to the even 76; 50 gives 127.5, so 128.
    const int light = std::clamp(lightPercent, 0, 100);
    return roundHalfEven((light * 255) / 100.0);
}

// The box from centre - r to centre + r has whole corners: aligned, it is itself.
QRect safetyCircleArea(const QPoint& centre, int radius) {
    return {centre.x() - radius - 1, centre.y() - radius - 1, 2 * radius + 2, 2 * radius + 2};
}

QRect drawSafetyCircle(QImage& capture, const QPoint& centre, int radius,
                       std::optional<int> fillShadeValue) {
    if (capture.isNull() || radius <= 0)
        return QRect();
    if (radius > CircleSpans::MaxRadius)
        paintSafetyCircle(capture, centre, radius, fillShadeValue);
    else
        drawSafetyCircles(capture, QPoint(0, 0), {{centre, fillShadeValue}}, radius);
    return safetyCircleArea(centre, radius).intersected(capture.rect());
}

QRect dashedCircleArea(const QPoint& centre, int radius) {
    return safetyCircleArea(centre, radius);
}

// Drawn pixel by pixel rather than by the painter: its dashes start anew wherever a piece of
// the picture is drawn, and a circle's dashes must not move with the repaint's pieces.
void drawDashedCircles(QImage& part, const QPoint& origin,
                       const std::vector<DashedCircle>& circles) {
    if (part.isNull() || circles.empty())
        return;
    const QRgb red = qRgb(255, 0, 0);
    for (const DashedCircle& circle : circles) {
        const int r = circle.radius;
        if (r <= 0)
            continue;
        // Pixel centres from the circle's centre, the corner its box is centred on.
        const double cx = circle.centre.x() - origin.x() - 0.5;
        const double cy = circle.centre.y() - origin.y() - 0.5;
        const double outer = double(r) * r;
        const double inner = r > 2 ? double(r - 2) * (r - 2) : 0.0;
        // Whole dashes around it, each a dash and a gap.
        const double period = 2.0 * (DashLength + GapLength);
        const double dashes = std::max(1.0, std::round(2 * Pi * r / period));
        const double dashShare = double(DashLength) / (DashLength + GapLength);
        const int y0 = std::max(0, int(std::floor(cy - r)));
        const int y1 = std::min(part.height() - 1, int(std::ceil(cy + r)));
        for (int y = y0; y <= y1; ++y) {
            const double dy = y - cy;
            if (dy * dy >= outer)
                continue;
            const double reach = std::sqrt(outer - dy * dy);
            const double hole = dy * dy < inner ? std::sqrt(inner - dy * dy) : 0.0;
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            // The ring's two spans on this row: from -reach to -hole and from hole to reach.
            for (const int side : {-1, 1}) {
                const double from = side < 0 ? cx - reach : cx + hole;
                const double to = side < 0 ? cx - hole : cx + reach;
                const int x0 = std::max(0, int(std::floor(from)));
                const int x1 = std::min(part.width() - 1, int(std::ceil(to)));
                for (int x = x0; x <= x1; ++x) {
                    const double dx = x - cx;
                    const double d = dx * dx + dy * dy;
                    if (d >= outer || d < inner || (side < 0) != (dx < 0))
                        continue;
                    const double turn = (std::atan2(dy, dx) + Pi) / (2 * Pi) * dashes;
                    if (turn - std::floor(turn) < dashShare)
                        line[x] = red;
                }
            }
        }
    }
}

void drawSafetyCircles(QImage& part, const QPoint& origin, const std::vector<PlacedCircle>& circles,
                       int radius) {
    if (part.isNull() || radius <= 0 || circles.empty())
        return;
    if (radius > CircleSpans::MaxRadius) {
        for (const PlacedCircle& circle : circles)
            paintSafetyCircle(part, circle.centre - origin, radius, circle.fillShade);
        return;
    }
    const std::shared_ptr<const CircleSpans> shape = CircleSpans::of(radius);
    // Whether a circle's area reaches the part, in whole numbers (a scan's circles are
    // asked of every piece of a repaint).
    const int left = origin.x() - radius - 1;
    const int right = origin.x() + part.width() + radius + 1;
    const int top = origin.y() - radius - 1;
    const int bottom = origin.y() + part.height() + radius + 1;
    const auto touches = [&](const PlacedCircle& circle) {
        const QPoint& c = circle.centre;
        return c.x() > left && c.x() < right && c.y() > top && c.y() < bottom;
    };
    // The fills first, then every ring over them: the order the circles came in does not
    // matter (see above), and a ring is never masked by a later fill.
    for (const PlacedCircle& circle : circles) {
        if (!circle.fillShade || !touches(circle))
            continue;
        const QRgb fill = qRgb(255, *circle.fillShade, *circle.fillShade);
        forSpans(part, origin, circle.centre, shape->disc(),
                 [fill](QRgb pixel) { return pixel & fill; });
    }
    for (const PlacedCircle& circle : circles)
        if (touches(circle))
            forSpans(part, origin, circle.centre, shape->ring(), [](QRgb) { return RingRed; });
}
