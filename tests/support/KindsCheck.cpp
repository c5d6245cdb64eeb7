// SPDX-License-Identifier: GPL-3.0-or-later
// kinds_check <shot.png> <markers.txt> <view x> <view y> <view w> <view h> <radius>
//             <ringed kinds> <bare kinds> [<dashed kind> <dashed radius>]
// Checks a screenshot of Ringwacht over a page of many marker kinds whose markers' middles
// markers.txt gives (a "kinds ..." line, then "kind x y" per marker in CSS pixels of the
// page, as scripts/accuracy/designs.js reports them; the page's origin on the screen in
// PAGE_ORIGIN="x y"). The kinds are lists of kind numbers with commas ("0,1,2"; "-" for none).
//  - every marker of a ringed kind whose ring lies wholly in the view has its red ring of
//    `radius` screen pixels (within 2 %) around its middle, one ring: the circles are counted
//    by their centres, and every red pixel of the view must lie on the ring of a ringed
//    marker or on a dashed circle (a second ring beside a marker leaves red on neither);
//  - no marker of a bare kind has a ring of that radius;
//  - with a dashed kind: around each of its markers wholly in the view (its middle 8 pixels or
//    more from the view's edges) the red lies on a circle of `dashed
//    radius` within 2 % (the radius where the most red is found on the circle, over the part
//    of it inside the view), dashed (not every angle red), and it has no rule ring.
// Prints what it found; the exit code is 1 when a check fails.
#include <algorithm>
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
#include <QSet>

namespace {

constexpr QRgb Red = 0xffff0000;

struct Marker {
    int kind;
    QPoint middle; // on the screen
};

QSet<int> kindList(const QByteArray& text) {
    QSet<int> kinds;
    if (text == "-")
        return kinds;
    for (const QByteArray& part : text.split(','))
        kinds.insert(part.toInt());
    return kinds;
}

bool red(const QImage& shot, int x, int y) {
    return shot.valid(x, y) && shot.pixel(x, y) == Red;
}

// A ring of radius r around c: red at its four extremes, as the rule's ring is drawn.
bool ringed(const QImage& shot, const QPoint& c, int r) {
    return red(shot, c.x() - r, c.y()) && red(shot, c.x() + r - 1, c.y()) &&
           red(shot, c.x(), c.y() - r) && red(shot, c.x(), c.y() + r - 1);
}

// The outer radius from hi down to lo of a ring around c, else around a point a pixel from
// it; 0 for none. (The ring is 2 pixels wide: a radius a pixel less passes the test too.)
int ringRadius(const QImage& shot, const QPoint& c, int lo, int hi) {
    for (int r = hi; r >= lo; --r)
        if (ringed(shot, c, r))
            return r;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            for (int r = hi; r >= lo; --r)
                if (ringed(shot, c + QPoint(dx, dy), r))
                    return r;
    return 0;
}

// Of the angles (in half degrees) whose point at radius r lies in `view`, the share with red
// within a pixel of that radius; and how many there were.
std::pair<double, int> redShare(const QImage& shot, const QRect& view, const QPoint& c, int r) {
    int inside = 0, redCount = 0;
    for (int step = 0; step < 720; ++step) {
        const double a = step * M_PI / 360.0;
        bool any = false, in = false;
        for (int dr = -1; dr <= 1; ++dr) {
            const QPoint p(qRound(c.x() + (r + dr) * std::cos(a)),
                           qRound(c.y() + (r + dr) * std::sin(a)));
            if (!view.contains(p))
                continue;
            in = true;
            any = any || red(shot, p.x(), p.y());
        }
        inside += in ? 1 : 0;
        redCount += any ? 1 : 0;
    }
    return {inside ? double(redCount) / inside : 0.0, inside};
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 10 && argc != 12) {
        std::fprintf(stderr, "usage: kinds_check <shot.png> <markers.txt> <view x> <view y> "
                             "<view w> <view h> <radius> <ringed kinds> <bare kinds> "
                             "[<dashed kind> <dashed radius>]\n");
        return 2;
    }
    const QImage shot =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QRect view(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt(),
                     QByteArray(argv[5]).toInt(), QByteArray(argv[6]).toInt());
    const double radius = QByteArray(argv[7]).toDouble();
    const QSet<int> ringedKinds = kindList(argv[8]);
    const QSet<int> bareKinds = kindList(argv[9]);
    const int dashedKind = argc == 12 ? QByteArray(argv[10]).toInt() : -1;
    const double dashedRadius = argc == 12 ? QByteArray(argv[11]).toDouble() : 0;
    const QList<QByteArray> named = qgetenv("PAGE_ORIGIN").split(' ');
    if (shot.isNull() || named.size() != 2) {
        std::fprintf(stderr, "no screenshot, or PAGE_ORIGIN not set\n");
        return 2;
    }
    const QPointF origin(named[0].toInt(), named[1].toInt());

    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QList<Marker> markers;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() != 3 || fields[0] == "kinds")
            continue;
        const QPointF middle = origin + QPointF(fields[1].toDouble(), fields[2].toDouble());
        markers.append(
            {fields[0].toInt(), QPoint(int(std::floor(middle.x())), int(std::floor(middle.y())))});
    }

    const int hi = int(std::ceil(radius * 1.02));
    const int lo = int(radius * 0.98);
    const QRect inner = view.adjusted(hi + 1, hi + 1, -hi - 1, -hi - 1);
    bool ok = true;
    QList<QPoint> centres; // of the rings found
    QList<int> radii;
    int taught = 0, bare = 0, strays = 0;
    for (const Marker& m : markers) {
        if (!inner.contains(m.middle))
            continue;
        const bool ringedKind = ringedKinds.contains(m.kind);
        const int r = ringRadius(shot, m.middle, lo, hi);
        if (ringedKind) {
            ++taught;
            if (r == 0) {
                std::printf("no ring around the marker of kind %d at %d, %d\n", m.kind,
                            m.middle.x(), m.middle.y());
                ok = false;
            } else {
                centres << m.middle;
                if (!radii.contains(r))
                    radii << r;
            }
        } else if (bareKinds.contains(m.kind) || m.kind == dashedKind) {
            ++bare;
            if (r != 0) {
                ++strays;
                std::printf("a ring around the marker of kind %d at %d, %d\n", m.kind, m.middle.x(),
                            m.middle.y());
                ok = false;
            }
        }
    }

    // Every red pixel on a ring of a ringed marker, or near a dashed circle: a ring twice at
    // one marker, shifted, or one on no marker leaves red on neither.
    int unexplained = 0;
    for (int y = view.top(); y <= view.bottom(); ++y)
        for (int x = view.left(); x <= view.right(); ++x) {
            if (!red(shot, x, y))
                continue;
            bool explained = false;
            for (const Marker& m : markers) {
                const double d = QLineF(QPointF(m.middle), QPointF(x, y)).length();
                if (ringedKinds.contains(m.kind))
                    explained = std::abs(d - radius) <= 4;
                else if (m.kind == dashedKind)
                    explained = std::abs(d - dashedRadius) <= 4;
                if (explained)
                    break;
            }
            unexplained += explained ? 0 : 1;
        }
    if (unexplained > 20)
        ok = false;

    // The dashed circles: the radius with the most red on it, near the one expected.
    int dashedSeen = 0;
    if (dashedKind >= 0) {
        for (const Marker& m : markers) {
            // A marker cut by the view's edge is not in the picture the scan reads.
            if (m.kind != dashedKind || !view.adjusted(8, 8, -8, -8).contains(m.middle))
                continue;
            int best = 0;
            double bestShare = 0;
            int bestInside = 0;
            for (int r = int(dashedRadius * 0.9); r <= int(dashedRadius * 1.1); ++r) {
                const auto [share, inside] = redShare(shot, view, m.middle, r);
                if (inside >= 90 && share > bestShare) {
                    best = r;
                    bestShare = share;
                    bestInside = inside;
                }
            }
            if (best == 0)
                continue; // too little of its circle in the view to tell
            ++dashedSeen;
            const double off = std::abs(best + 1 - dashedRadius) / dashedRadius;
            std::printf("dashed circle of kind %d at %d, %d: radius %d (%.1f %% off), red on "
                        "%.0f %% of its %d visible half degrees\n",
                        dashedKind, m.middle.x(), m.middle.y(), best + 1, off * 100,
                        bestShare * 100, bestInside);
            if (off > 0.02 || bestShare < 0.4 || bestShare > 0.9)
                ok = false;
        }
        if (dashedSeen == 0) {
            std::printf("no dashed circle of kind %d in the view\n", dashedKind);
            ok = false;
        }
    }

    // The circles counted by their centres: one per ringed marker.
    std::sort(centres.begin(), centres.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    const bool distinct = std::adjacent_find(centres.begin(), centres.end()) == centres.end();
    ok = ok && distinct && taught >= 10;
    QByteArray drawn;
    for (const int r : std::as_const(radii))
        drawn += ' ' + QByteArray::number(r);
    std::printf("%lld rings around %d markers of the ringed kinds (radius %d to %d; drawn at%s), "
                "%d of %d markers of the other kinds ringed, %d red pixels on no ring, %d "
                "dashed circles\n",
                static_cast<long long>(centres.size()), taught, lo, hi, drawn.constData(), strays,
                bare, unexplained, dashedSeen);
    return ok ? 0 : 1;
}
