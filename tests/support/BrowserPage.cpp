// SPDX-License-Identifier: GPL-3.0-or-later
// browser_page <folder> <css width> <css height> <seed> [<latitude> <zoom>]
// Writes a local map-like page for a real browser: flat-coloured blocks and streets, a zoom
// control, and 16 x 16 marker images of five kinds that the page's script places at whole
// CSS pixels, close neighbours among them: the three cache icons of the sample map, and two
// boxes that differ only in colour (a flat fill inside a darker border). Also writes
// markers.txt, one "kind x y" line per marker (its top left in CSS pixels), and the icons as
// icon0.png to icon4.png. A block of
// the colour rgb(0, 0, 254) at the page's top left lets a test find the page on the screen.
// With a latitude and a zoom, Leaflet (leaflet.js and leaflet.css, which the test puts beside
// the page) lays an empty map over it, centred there, that shows only its metric and
// imperial scale bar at the bottom left (or where the page's query names: ?bar=bottomright):
// the map's scale is then Web Mercator's at that latitude and zoom; ?bar=none shows no bar.
// The page's ground is light unless its query asks for another: ?ground=dark draws the blocks
// and streets in a dark style's colours, ?ground=satellite shows the picture ground.png (beside
// the page) instead of them, as satellite imagery lies under a map's markers.
// With BROWSER_PAGE_OVERLAP=<kind> in the environment, every third marker gets a marker of that
// kind drawn over it, 9 to 12 CSS pixels to one side and up to 4 up or down, as maps draw
// markers of caches that lie close: at least half of the one beneath still shows.
#include "support/MapFixture.h"

#include <cstdio>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QTextStream>
#include <random>

namespace {

struct Marker {
    int kind;
    QPoint at;
};

constexpr int KindCount = 5;

// A box marker: a flat fill inside a border one pixel wide.
QImage boxIcon(const QColor& fill, const QColor& border) {
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(border);
    for (int x = 1; x < 15; ++x)
        for (int y = 1; y < 15; ++y)
            icon.setPixelColor(x, y, fill);
    return icon;
}

QImage markerIcon(int kind) {
    if (kind == 3)
        return boxIcon(QColor(60, 120, 216), QColor(28, 58, 106));
    if (kind == 4)
        return boxIcon(QColor(60, 170, 80), QColor(29, 90, 40));
    return cacheIcon(kind);
}

// Markers at least 20 CSS pixels apart (so no two overlap), about one per 45 x 45 pixels,
// outside the zoom control at the right.
QList<Marker> placeMarkers(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    // The boxes take the place of some cache icons, drawn from a stream of their own so that
    // the places stay as they were with three kinds.
    std::mt19937 boxes(seed + 7);
    QList<Marker> markers;
    const int wanted = width * height / (45 * 45);
    for (int attempt = 0; attempt < wanted * 20 && markers.size() < wanted; ++attempt) {
        const QPoint at(uniform(4, width - 20), uniform(24, height - 20));
        if (at.x() > width - 80 && at.y() < 200)
            continue;
        bool free = true;
        for (const Marker& m : markers)
            free = free && (m.at - at).manhattanLength() >= 28 &&
                   std::max(std::abs(m.at.x() - at.x()), std::abs(m.at.y() - at.y())) >= 20;
        if (free) {
            const int icon = uniform(0, 2);
            markers.append({boxes() % 5 < 2 ? 3 + int(boxes() % 2) : icon, at});
        }
    }
    return markers;
}

// Markers of `kind` drawn over every third marker, at least 20 pixels from every other one:
// after the ones they cover, so the page draws them on top.
QList<Marker> overlapMarkers(const QList<Marker>& markers, int kind, int width, int height,
                             unsigned seed) {
    std::mt19937 random(seed + 13);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    QList<Marker> out = markers;
    for (qsizetype i = 0; i < markers.size(); i += 3) {
        const QPoint at =
            markers[i].at + QPoint((uniform(0, 1) ? 1 : -1) * uniform(9, 12), uniform(-4, 4));
        if (at.x() < 4 || at.y() < 24 || at.x() > width - 20 || at.y() > height - 20 ||
            (at.x() > width - 80 && at.y() < 200))
            continue;
        bool free = true;
        for (qsizetype j = 0; j < out.size(); ++j)
            if (j != i)
                free = free && std::max(std::abs(out[j].at.x() - at.x()),
                                        std::abs(out[j].at.y() - at.y())) >= 20;
        if (free)
            out.append({kind, at});
    }
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: browser_page <folder> <css width> <css height> <seed> "
                             "[<latitude> <zoom>]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int width = QByteArray(argv[2]).toInt();
    const int height = QByteArray(argv[3]).toInt();
    const auto seed = unsigned(QByteArray(argv[4]).toUInt());
    const bool scaleBar = argc == 7;
    const QString latitude = scaleBar ? QString::fromLocal8Bit(argv[5]) : QString();
    const QString zoom = scaleBar ? QString::fromLocal8Bit(argv[6]) : QString();

    for (int kind = 0; kind < KindCount; ++kind)
        if (!markerIcon(kind).save(folder + QStringLiteral("icon%1.png").arg(kind)))
            return 1;

    std::mt19937 random(seed + 1);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    QString blocks;
    const char* colours[] = {"#e8e5dc", "#e0ecd6", "#aad3df", "#eee9e0"};
    for (int i = 0; i < width * height / 20000 + 4; ++i)
        blocks += QStringLiteral("[%1,%2,%3,%4,'%5'],")
                      .arg(uniform(0, width))
                      .arg(uniform(0, height))
                      .arg(uniform(40, 220))
                      .arg(uniform(30, 160))
                      .arg(QLatin1String(colours[uniform(0, 3)]));
    for (int x = uniform(20, 90); x < width; x += uniform(90, 200))
        blocks += QStringLiteral("[%1,0,6,%2,'#ffffff'],").arg(x).arg(height);
    for (int y = uniform(20, 90); y < height; y += uniform(80, 180))
        blocks += QStringLiteral("[0,%1,%2,6,'#ffffff'],").arg(y).arg(width);

    QList<Marker> markers = placeMarkers(width, height, seed);
    const QByteArray overlap = qgetenv("BROWSER_PAGE_OVERLAP");
    if (!overlap.isEmpty())
        markers = overlapMarkers(markers, overlap.toInt(), width, height, seed);
    QString list;
    QFile text(folder + QStringLiteral("markers.txt"));
    if (!text.open(QIODevice::WriteOnly))
        return 1;
    QTextStream out(&text);
    for (const Marker& m : markers) {
        list += QStringLiteral("[%1,%2,%3],").arg(m.kind).arg(m.at.x()).arg(m.at.y());
        out << m.kind << ' ' << m.at.x() << ' ' << m.at.y() << '\n';
    }

    QFile page(folder + QStringLiteral("index.html"));
    if (!page.open(QIODevice::WriteOnly))
        return 1;
    QTextStream html(&page);
    html << R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Kaart</title><style>
html, body { margin: 0; padding: 0; overflow: hidden; width: 100%; height: 100%;
             background: #f5f2e8; }
body > div, body > img { position: absolute; }
img { width: 16px; height: 16px; }
</style></head><body><script>
const query = new URLSearchParams(location.search);
const ground = query.get('ground') || 'light';
const dark = {'#e8e5dc': '#2b2e31', '#e0ecd6': '#243026', '#aad3df': '#1a2a38',
              '#eee9e0': '#302c28', '#ffffff': '#41454b'};
if (ground === 'dark')
  document.body.style.background = '#1f2124';
if (ground === 'satellite')
  document.body.style.background = 'url(ground.png) #4d5236';
const blocks = ground === 'satellite' ? [] : [)"
         << blocks << R"(];
const markers = [)"
         << list << R"(];
function box(x, y, w, h, colour) {
  const d = document.createElement('div');
  d.style.cssText = `left:${x}px;top:${y}px;width:${w}px;height:${h}px;background:${colour}`;
  document.body.appendChild(d);
  return d;
}
for (const [x, y, w, h, colour] of blocks) box(x, y, w, h, ground === 'dark' ? dark[colour] : colour);
for (const [kind, x, y] of markers) {
  const icon = new Image();
  icon.src = `icon${kind}.png`;
  icon.style.left = `${x}px`;
  icon.style.top = `${y}px`;
  document.body.appendChild(icon);
}
// The zoom control: a '+' button and a slider with its mark.
const right = window.innerWidth - 40;
box(right, 20, 28, 28, '#ffffff');
box(right + 8, 33, 12, 2, '#333333');
box(right + 13, 28, 2, 12, '#333333');
box(right + 12, 56, 4, 120, '#dddddd');
box(right + 8, 56 + 6 * 8, 12, 1, 'rgb(127,127,127)');
box(0, 0, 4, 4, 'rgb(0,0,254)');
</script>)";
    if (scaleBar)
        html << R"(<link rel="stylesheet" href="leaflet.css"><script src="leaflet.js"></script>
<style>#map { position: fixed; left: 0; top: 0; right: 0; bottom: 0; z-index: 1000;
              pointer-events: none; background: transparent; }</style>
<div id="map"></div><script>
const map = L.map('map', {zoomSnap: 0, zoomControl: false, attributionControl: false})
    .setView([)"
             << latitude << ", 5.1], " << zoom << R"();
const bar = new URLSearchParams(location.search).get('bar') || 'bottomleft';
if (bar !== 'none')
  L.control.scale({metric: true, imperial: true, position: bar}).addTo(map);
</script>)";
    html << "</body></html>\n";
    return 0;
}
