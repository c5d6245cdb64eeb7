// SPDX-License-Identifier: GPL-3.0-or-later
// ringwacht-scalebar <picture>...
// Prints the scale bar boxes found on each picture (a screenshot) and the scale read off
// them, as the program reads it after a grab: to see why a map's scale bar is or is not read.
// With RINGWACHT_LABELS set to a folder, each label is also saved there as the text engine
// is given it, in each way it is prepared (<picture>-<box>-<way>.png).
#include "calibration/ScaleBarFinder.h"
#include "calibration/ScaleBarReading.h"
#include "calibration/TextReader.h"

#include <cstdio>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <utility>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ringwacht-scalebar <picture>...\n");
        return 2;
    }
    const std::unique_ptr<TextReader> reader = createTextReader({});
    for (int i = 1; i < argc; ++i) {
        const QImage picture(QString::fromLocal8Bit(argv[i]));
        std::printf("%s:%s\n", argv[i], picture.isNull() ? " not a picture" : "");
        const QString labels = qEnvironmentVariable("RINGWACHT_LABELS");
        const QString name = QFileInfo(QString::fromLocal8Bit(argv[i])).completeBaseName();
        int number = 0;
        for (const ScaleBarBox& box : findScaleBarBoxes(picture)) {
            ++number;
            const char* form = box.form == ScaleBarBox::Form::Line         ? "line"
                               : box.form == ScaleBarBox::Form::ContentBox ? "content box"
                               : box.form == ScaleBarBox::Form::Steps      ? "steps"
                                                                           : "box";
            std::printf("  %s %d px at %d,%d %dx%d %s\n", form, box.length, box.box.x(),
                        box.box.y(), box.box.width(), box.box.height(),
                        box.above ? "above" : "below");
            ScaleBarBox half = box;
            half.label = box.halfLabel;
            for (const auto& [which, labelBox] :
                 {std::pair{"label", box}, std::pair{"half-way label", half}}) {
                if (labelBox.label.isNull())
                    continue;
                std::printf("    %s at %d,%d %dx%d\n", which, labelBox.label.x(),
                            labelBox.label.y(), labelBox.label.width(), labelBox.label.height());
                const QList<QImage> ways = labelPictures(picture, labelBox);
                for (qsizetype way = 0; way < ways.size(); ++way) {
                    if (!labels.isEmpty())
                        ways[way].save(QStringLiteral("%1/%2-%3-%4%5.png")
                                           .arg(labels, name)
                                           .arg(number)
                                           .arg(way)
                                           .arg(labelBox.label == box.label ? "" : "-half"));
                    if (reader)
                        std::printf("    %s, way %lld: \"%s\"\n", which, qlonglong(way),
                                    qPrintable(reader->readLine(ways[way])));
                }
            }
        }
        if (!reader)
            continue;
        if (!reader->failure().isEmpty()) {
            std::printf("  %s\n", qPrintable(reader->failure()));
            continue;
        }
        const std::optional<ScaleReading> reading = readScaleBar(picture, *reader);
        std::printf("  scale: %s\n", reading ? qPrintable(reading->text()) : "none");
    }
    return 0;
}
