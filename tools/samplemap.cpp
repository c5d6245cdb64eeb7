// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a sample map for the demo and the journey test into a folder:
//   map.png, satellite.png  the pictures to lay beneath the window (the screen's size)
//   icon1.bmp .. icon3.bmp  the three cache icons as templates
//   zoom.bmp                the '+' of the zoom control as the zoom template
//   icons.txt               one line per icon: kind (1 to 3), left, top
//   zoom.txt                the '+' sign's left and top, and the zoom level of the slider
// Usage: ringwacht-samplemap <folder> <width> <height> [level] [icons]  (40 icons by default)
#include "platform/files/Bitmap.h"
#include "support/MapFixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        QTextStream(stderr)
            << "usage: ringwacht-samplemap <folder> <width> <height> [level] [icons]\n";
        return 2;
    }
    const QDir out(args[1]);
    const int width = args[2].toInt(), height = args[3].toInt();
    const int level = args.size() > 4 ? args[4].toInt() : 4;
    const int iconCount = args.size() > 5 ? args[5].toInt() : 40;
    const SampleMap map = makeSampleMap(width, height, iconCount, level, false, 7);
    const SampleMap satellite = makeSampleMap(width, height, iconCount, level, true, 7);
    if (!map.map.picture.save(out.filePath("map.png")) ||
        !satellite.map.picture.save(out.filePath("satellite.png")))
        return 1;
    for (int kind = 0; kind < 3; ++kind)
        Bitmap(cacheIcon(kind)).saveToFile(out.filePath(QString("icon%1.bmp").arg(kind + 1)));
    Bitmap(zoomPlusSign()).saveToFile(out.filePath("zoom.bmp"));

    QFile icons(out.filePath("icons.txt"));
    icons.open(QIODevice::WriteOnly);
    QTextStream iconLines(&icons);
    for (const PlacedIcon& icon : map.map.icons)
        iconLines << icon.kind + 1 << ' ' << icon.topLeft.x() << ' ' << icon.topLeft.y() << '\n';
    QFile zoom(out.filePath("zoom.txt"));
    zoom.open(QIODevice::WriteOnly);
    QTextStream(&zoom) << map.plus.x() << ' ' << map.plus.y() << ' ' << level << '\n';
    return 0;
}
