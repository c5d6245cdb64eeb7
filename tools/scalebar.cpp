// ringwacht-scalebar <picture>...
// Prints the scale bar boxes found on each picture (a screenshot) and the scale read off
// them, as the program reads it after a grab: to see why a map's scale bar is or is not read.
#include "calibration/ScaleBarFinder.h"
#include "calibration/ScaleBarReading.h"
#include "calibration/TextReader.h"

#include <cstdio>
#include <QGuiApplication>
#include <QImage>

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
        for (const ScaleBarBox& box : findScaleBarBoxes(picture)) {
            const QString text = reader ? reader->readLine(labelPicture(picture, box)) : QString();
            const char* form = box.form == ScaleBarBox::Form::Line         ? "line"
                               : box.form == ScaleBarBox::Form::ContentBox ? "content box"
                               : box.form == ScaleBarBox::Form::Steps      ? "steps"
                                                                           : "box";
            std::printf("  %s %d px at %d,%d %dx%d %s, label \"%s\"\n", form, box.length,
                        box.box.x(), box.box.y(), box.box.width(), box.box.height(),
                        box.above ? "above" : "below", qPrintable(text));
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
