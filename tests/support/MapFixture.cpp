// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MapFixture.h"

#include <QPainter>
#include <random>

// Paints synthetic map pictures and records the kind and place of the icons in them. makeMap lays
// down ground patches, roads and icons; makeSampleMap starts from its result, adds texture or
// street names, and paints the zoom control last. The random choices come from seeded generators,
// so adding or moving a draw changes what follows it in the picture.
QImage cacheIcon(int kind) {
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(qRgb(245, 242, 232)); // the map's paper colour around the icon
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor body[] = {QColor(2, 135, 64), QColor(30, 90, 200), QColor(230, 170, 10)};
    p.setPen(QColor(255, 255, 255));
    // Kinds repeat after three, so kind 3 looks like kind 0. A negative kind would index outside
    // the array.
    p.setBrush(body[kind % 3]);
    p.drawRoundedRect(QRect(1, 1, 13, 13), 3, 3);
    p.setPen(QColor(255, 255, 255));
    switch (kind % 3) {
    case 0: // a box
        p.drawRect(QRect(5, 5, 5, 5));
        break;
    case 1: // a question mark's dot and stroke
        p.drawLine(7, 4, 7, 8);
        p.drawPoint(7, 10);
        p.drawLine(5, 4, 9, 4);
        break;
    default: // a cross
        p.drawLine(4, 4, 10, 10);
        p.drawLine(10, 4, 4, 10);
        break;
    }
    return icon;
}

MapFixture makeMap(int width, int height, int iconCount, unsigned seed, int gap,
                   const QRect& keepClear) {
    std::mt19937 random(seed);
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };

    MapFixture map;
    map.picture = QImage(width, height, QImage::Format_RGB32);
    map.picture.fill(qRgb(245, 242, 232));
    QPainter p(&map.picture);
    p.setRenderHint(QPainter::Antialiasing, false);

    const QColor blocks[] = {QColor(232, 229, 220), QColor(224, 236, 214), QColor(170, 211, 223),
                             QColor(238, 233, 224)};
    // The number of patches grows with the area: 1280 by 800 gives 51 + 4 = 55.
    for (int i = 0; i < width * height / 20000 + 4; ++i) {
        p.fillRect(QRect(uniform(0, width), uniform(0, height), uniform(40, 220), uniform(30, 160)),
                   blocks[uniform(0, 3)]);
    }
    p.setPen(QPen(QColor(255, 255, 255), 6));
    for (int x = uniform(20, 90); x < width; x += uniform(90, 200))
        p.drawLine(x, 0, x + uniform(-60, 60), height);
    for (int y = uniform(20, 90); y < height; y += uniform(80, 180))
        p.drawLine(0, y, width, y + uniform(-50, 50));
    p.setPen(QPen(QColor(246, 207, 101), 9));
    p.drawLine(0, height / 3, width, height / 2);

    QList<QRect> taken;
    // Gives up after 50 tries per icon wanted, so a crowded map may hold fewer than iconCount.
    // Count map.icons instead of assuming the number asked for.
    for (int attempt = 0; map.icons.size() < iconCount && attempt < iconCount * 50; ++attempt) {
        // The upper bounds keep the whole 16 pixel icon inside the picture.
        const QPoint at(uniform(0, width - 16), uniform(0, height - 16));
        const QRect box(at, QSize(16, 16));
        // A null keepClear intersects nothing and so excludes no place.
        bool clear = !keepClear.intersects(box);
        for (const QRect& other : taken)
            clear = clear && !other.adjusted(-gap, -gap, gap, gap).intersects(box);
        // With gap 60, an icon at x 100 covers 100 to 115 and blocks 40 to 175, so the next one in
        // that row starts at 176 or later, or at 24 or earlier.
        if (!clear)
            continue;
        const int kind = uniform(0, 2);
        p.drawImage(at, cacheIcon(kind));
        taken.append(box);
        map.icons.append({kind, at});
    }
    return map;
}

QImage makeNoise(int width, int height, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, colours - 1);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int c = pick(random);
            // The channels wrap at 256: c = 5 gives 44, 38, 82. The colours are distinct up to 128
            // of them; c = 128 is black again, like c = 0.
            image.setPixel(x, y, qRgb(c * 60 % 256, c * 110 % 256, c * 170 % 256));
        }
    return image;
}

QImage zoomPlusSign() {
    QImage sign(16, 16, QImage::Format_RGB32);
    sign.fill(qRgb(255, 255, 255));
    QPainter p(&sign);
    p.fillRect(QRect(3, 7, 10, 2), qRgb(102, 102, 102));
    p.fillRect(QRect(7, 3, 2, 10), qRgb(102, 102, 102));
    return sign;
}

// The level mark lies 19 + (level - 1) * 8 rows below plus: row 19 for level 1, row 51 for level
// 5. Level 14, at row 123, is the last one above the minus sign at row 127.
SampleMap makeSampleMap(int width, int height, int iconCount, int level, bool satellite,
                        unsigned seed) {
    const QPoint plusAt(width - 60, 120);
    // Keeps icons away from the zoom control. At width 1280 the plus is at 1220, 120 and the
    // cleared area runs from x 1150 past the right edge and from y 50 to 329, while the control
    // covers y 116 to 255.
    SampleMap sample{makeMap(width, height, iconCount, seed, 60,
                             QRect(plusAt - QPoint(70, 70), QSize(160, 280))),
                     plusAt, level};
    QImage& picture = sample.map.picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (satellite) {
        // Dense texture between the icons: colour changes nearly every pixel.
        std::mt19937 random(seed + 1);
        std::uniform_int_distribution<int> shade(40, 140);
        QImage ground(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ground.setPixel(x, y, qRgb(shade(random) / 2, shade(random), shade(random) / 2));
        // This covers everything makeMap painted, icons included, so they are drawn again at their
        // recorded places.
        p.drawImage(0, 0, ground);
        for (const PlacedIcon& icon : sample.map.icons)
            p.drawImage(icon.topLeft, cacheIcon(icon.kind));
    } else {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(QColor(90, 90, 90));
        const char* names[] = {"Kerkstraat", "Molenweg", "Dorpsplein", "Havenkade", "Parklaan"};
        std::mt19937 random(seed + 2);
        for (int i = 0; i < 5; ++i) {
            // The ranges need a width of at least 220 and a height of at least 60.
            const QPoint at(std::uniform_int_distribution<int>(20, width - 200)(random),
                            std::uniform_int_distribution<int>(30, height - 30)(random));
            // A name too close to an icon is left out, not moved. Its place is drawn before this
            // test, so leaving it out does not shift the later names. The text box starts 14 rows
            // above the point because drawText takes the baseline.
            bool clear = true;
            for (const PlacedIcon& icon : sample.map.icons)
                clear =
                    clear &&
                    !QRect(at - QPoint(0, 14), QSize(110, 20))
                         .intersects(QRect(icon.topLeft, QSize(16, 16)).adjusted(-60, -60, 60, 60));
            if (clear)
                p.drawText(at, QLatin1String(names[i]));
        }
    }
    // The zoom control: '+' and '-' buttons with the slider between them, over any icons.
    const QPoint plus = sample.plus;
    const QRect control(plus - QPoint(4, 4), QSize(24, 140));
    p.fillRect(control, qRgb(255, 255, 255));
    p.drawImage(plus, zoomPlusSign());
    p.fillRect(QRect(plus.x() + 7, plus.y() + 20, 2, 100), qRgb(200, 200, 200));
    // The scan position of the '+' is its top left; the probe starts 17 rows below it.
    p.fillRect(QRect(plus.x() + 3, plus.y() + 17 + (level - 1) * 8 + 2, 10, 1),
               qRgb(127, 127, 127));
    p.fillRect(QRect(plus.x() + 3, plus.y() + 127, 10, 2), qRgb(102, 102, 102));
    return sample;
}
