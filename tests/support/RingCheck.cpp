// SPDX-License-Identifier: GPL-3.0-or-later
// ring_check locate <shot.png> <markers.txt> <ratio> <view x> <view y> <view w> <view h> <kind>
//            [<radius>]
//   Prints the screen position "x y" of the middle of a marker of `kind` whose safety circle
//   lies wholly in the view: where to point when teaching its template.
// ring_check check <shot.png> <markers.txt> <ratio> <view x> <view y> <view w> <view h> <kind>
//   Checks the screenshot: every marker of `kind` whose circle lies wholly in the view has
//   its red ring (radius 54 x ratio around the middle the template was taught at), no
//   marker of another kind has one, and no red lies on no such ring (a second ring beside a
//   marker, or one on a spot of the map). Prints the counts; exit code 1 when a check fails.
//   With <radius> (screen pixels, the true 161 m at the page's scale), the ring may lie within
//   2 % of it instead.
// ring_check dot <shot.png> <x> <y>
//   Prints "x y" of the middle of the own point's dot (its blue, 0 90 210) within 8 pixels of
//   the screen point (x, y), in screen pixels with their corners on whole numbers (a pixel's
//   middle at + 0.5); exit code 1 when no such dot lies there.
// The page (see browser_page) is found on the screen by its rgb(0, 0, 254) corner block
// (PAGE_ORIGIN="x y" names its place instead, and `ring_check origin <shot.png>` prints it); a
// marker's CSS position x times the ratio is its offset from there in screen pixels. A page
// that places markers at fractional CSS pixels (MapLibre GL) gives fractional positions; a
// ring is then looked for with its centre up to `slack` pixels from the marker's middle.
#include <cmath>
#include <cstdio>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

namespace {

constexpr QRgb Red = 0xffff0000;
constexpr QRgb Locator = 0xff0000fe;
constexpr QRgb OwnPoint = 0xff005ad2;

struct Marker {
    int kind;
    QPointF topLeft; // on the screen
};

QPoint pageOrigin(const QImage& shot) {
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == Locator)
                return {x, y};
    return {-1, -1};
}

bool ringed(const QImage& shot, const QPoint& c, int r) {
    const auto red = [&](int x, int y) { return shot.valid(x, y) && shot.pixel(x, y) == Red; };
    return red(c.x() - r, c.y()) && red(c.x() + r - 1, c.y()) && red(c.x(), c.y() - r) &&
           red(c.x(), c.y() + r - 1);
}

// The radius from `lo` to `hi` of a red ring around `c`, or around a point up to `slack`
// pixels from it in each direction; 0 for none.
int ringRadius(const QImage& shot, const QPoint& c, int lo, int hi, int slack) {
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx)
            for (int r = lo; r <= hi; ++r)
                if (ringed(shot, c + QPoint(dx, dy), r))
                    return r;
    return 0;
}

// The middle of the own point's dot within 8 pixels of `near`: the mean of its blue pixels;
// (-1, -1) where fewer than a dot's inner part are blue.
QPointF ownPointDot(const QImage& shot, const QPointF& near) {
    const auto blue = [](QRgb c) {
        return std::abs(qRed(c) - qRed(OwnPoint)) + std::abs(qGreen(c) - qGreen(OwnPoint)) +
                   std::abs(qBlue(c) - qBlue(OwnPoint)) <=
               60;
    };
    QPointF sum;
    int count = 0;
    for (int y = int(near.y()) - 8; y <= int(near.y()) + 8; ++y)
        for (int x = int(near.x()) - 8; x <= int(near.x()) + 8; ++x)
            if (shot.valid(x, y) && blue(shot.pixel(x, y)) &&
                QLineF(near, QPointF(x + 0.5, y + 0.5)).length() <= 8) {
                sum += QPointF(x + 0.5, y + 0.5);
                ++count;
            }
    return count >= 12 ? sum / count : QPointF(-1, -1);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "origin") {
        const QPoint origin = pageOrigin(
            QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32));
        std::printf("%d %d\n", origin.x(), origin.y());
        return origin.x() < 0 ? 1 : 0;
    }
    if (argc == 5 && QByteArray(argv[1]) == "dot") {
        const QPointF dot = ownPointDot(
            QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32),
            QPointF(QByteArray(argv[3]).toDouble(), QByteArray(argv[4]).toDouble()));
        std::printf("%.2f %.2f\n", dot.x(), dot.y());
        return dot.x() < 0 ? 1 : 0;
    }
    if (argc != 10 && argc != 11) {
        std::fprintf(stderr, "usage: ring_check locate|check <shot.png> <markers.txt> <ratio> "
                             "<view x> <view y> <view w> <view h> <kind> [<radius>]\n");
        return 2;
    }
    const QByteArray mode = argv[1];
    const QImage shot =
        QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    const int ratio = QByteArray(argv[4]).toInt();
    const QRect view(QByteArray(argv[5]).toInt(), QByteArray(argv[6]).toInt(),
                     QByteArray(argv[7]).toInt(), QByteArray(argv[8]).toInt());
    const int kind = QByteArray(argv[9]).toInt();
    // Where something covers the page's corner (Ringwacht's toolbar), the caller names it.
    const QList<QByteArray> named = qgetenv("PAGE_ORIGIN").split(' ');
    const QPoint origin =
        named.size() == 2 ? QPoint(named[0].toInt(), named[1].toInt()) : pageOrigin(shot);
    if (shot.isNull() || origin.x() < 0) {
        std::fprintf(stderr, "the page is not on the screen\n");
        return 1;
    }

    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QList<Marker> markers;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() == 3)
            markers.append(
                {fields[0].toInt(),
                 QPointF(origin) + QPointF(fields[1].toDouble(), fields[2].toDouble()) * ratio});
    }
    // Whole CSS pixels land on whole screen pixels; fractional ones may be a pixel off.
    bool fractional = false;
    for (const Marker& m : markers)
        fractional = fractional || m.topLeft != QPointF(m.topLeft.toPoint());
    const int slack = fractional ? 1 + ratio / 2 : 0;

    const double trueRadius = argc == 11 ? QByteArray(argv[10]).toDouble() : 0;
    const int radius = trueRadius > 0 ? qRound(trueRadius * 1.02) : 54 * ratio;
    const int lo = trueRadius > 0 ? int(trueRadius * 0.98) : radius;
    const QPointF middle(8 * ratio, 8 * ratio); // where the template is taught
    const auto middleOf = [&](const Marker& m) {
        const QPointF c = m.topLeft + middle;
        return QPoint(int(std::floor(c.x())), int(std::floor(c.y())));
    };
    const QRect inner = view.adjusted(radius + 1, radius + 1, -radius - 1, -radius - 1);
    if (mode == "locate") {
        for (const Marker& m : markers) {
            if (m.kind == kind && inner.contains(middleOf(m))) {
                std::printf("%d %d\n", middleOf(m).x(), middleOf(m).y());
                return 0;
            }
        }
        std::fprintf(stderr, "no marker of kind %d lies in the view\n", kind);
        return 1;
    }

    // The rings of the taught markers first: their radii are what the others must not have.
    int taught = 0, found = 0, stray = 0;
    QList<int> drawn;
    for (const Marker& m : markers) {
        const QPoint c = middleOf(m);
        if (!inner.contains(c) || m.kind != kind)
            continue;
        ++taught;
        const int r = ringRadius(shot, c, lo, radius, slack);
        found += r > 0 ? 1 : 0;
        if (r == 0)
            std::printf("no ring around the marker at %d, %d\n", c.x(), c.y());
        else if (!drawn.contains(r))
            drawn.append(r);
    }
    for (const Marker& m : markers) {
        const QPoint c = middleOf(m);
        if (!inner.contains(c) || m.kind == kind)
            continue;
        bool ring = false;
        for (const int r : std::as_const(drawn))
            ring = ring || ringRadius(shot, c, r, r, slack) > 0;
        if (ring) {
            ++stray;
            std::printf("a ring around the other marker at %d, %d\n", c.x(), c.y());
        }
    }
    // Every red pixel of the view must belong to a ring around a marker of the kind: a second
    // ring beside a marker, or one on a spot of the map, leaves red where none should be.
    int unexplained = 0;
    for (int y = view.top(); y <= view.bottom(); ++y)
        for (int x = view.left(); x <= view.right(); ++x) {
            if (!shot.valid(x, y) || shot.pixel(x, y) != Red)
                continue;
            bool onRing = false;
            for (const Marker& m : markers) {
                if (m.kind != kind || onRing)
                    continue;
                const double d = QLineF(QPointF(middleOf(m)), QPointF(x, y)).length();
                for (const int r : std::as_const(drawn))
                    onRing = onRing || std::abs(d - r) <= 4 + slack;
            }
            unexplained += onRing ? 0 : 1;
        }
    QByteArray radii;
    for (const int r : std::as_const(drawn))
        radii += ' ' + QByteArray::number(r);
    std::printf("%d of %d taught markers ringed (radius %d to %d; drawn at%s), %d other markers "
                "ringed, %d red pixels on no such ring\n",
                found, taught, lo, radius, radii.constData(), stray, unexplained);
    return found == taught && taught >= 3 && stray == 0 && unexplained <= 20 ? 0 : 1;
}
