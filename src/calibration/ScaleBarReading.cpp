#include "calibration/ScaleBarReading.h"

#include "calibration/ScaleBarFinder.h"
#include "calibration/TextReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <QList>

QString ScaleReading::text() const {
    return QStringLiteral("%1 = %2 px").arg(label.text()).arg(pixels);
}

bool sameScale(double metersPerPixel, double otherMetersPerPixel) {
    const double larger = std::max(metersPerPixel, otherMetersPerPixel);
    return larger > 0 && std::abs(metersPerPixel - otherMetersPerPixel) <= 0.02 * larger;
}

namespace {

// Whether `lower` belongs to the same scale bar as `upper`, the box found before it: the
// boxes start at one left edge, one close under the other. Leaflet hangs its imperial box
// under the metric one's base line; MapLibre stacks two controls a small margin apart.
bool sameBar(const ScaleBarBox& upper, const ScaleBarBox& lower) {
    return std::abs(upper.box.left() - lower.box.left()) <= 1 &&
           lower.box.top() > upper.box.top() &&
           lower.box.top() - upper.box.bottom() <= std::max(upper.box.height(), lower.box.height());
}

// The reading of the boxes on one base line, or nothing when it does not hold.
std::optional<ScaleReading> readBar(const QImage& picture, const QList<ScaleBarBox>& boxes,
                                    TextReader& reader) {
    std::optional<ScaleReading> longest;
    for (const ScaleBarBox& box : boxes) {
        const std::optional<ScaleLabel> label =
            parseScaleLabel(reader.readLine(picture.copy(box.label)));
        if (!label)
            return std::nullopt;
        const ScaleReading reading{*label, box.length};
        if (longest && !sameScale(longest->metersPerPixel(), reading.metersPerPixel()))
            return std::nullopt;
        if (!longest || reading.pixels > longest->pixels)
            longest = reading;
    }
    return longest;
}

} // namespace

std::optional<ScaleReading> readScaleBar(const QImage& picture, TextReader& reader) {
    const QList<ScaleBarBox> boxes = findScaleBarBoxes(picture);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QList<ScaleBarBox> bar{boxes[i]};
        while (i + 1 < boxes.size() && sameBar(bar.last(), boxes[i + 1]))
            bar.append(boxes[++i]);
        if (std::optional<ScaleReading> reading = readBar(picture, bar, reader))
            return reading;
    }
    return std::nullopt;
}
