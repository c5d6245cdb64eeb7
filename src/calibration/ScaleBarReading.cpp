// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleBarReading.h"

#include "calibration/ScaleBarFinder.h"
#include "calibration/TextReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <QList>
#include <QRegularExpression>
#include <vector>

QString ScaleReading::text() const {
    return QStringLiteral("%1 = %2 px").arg(label.text()).arg(pixels);
}

bool sameScale(double metersPerPixel, double otherMetersPerPixel) {
    const double larger = std::max(metersPerPixel, otherMetersPerPixel);
    return larger > 0 && std::abs(metersPerPixel - otherMetersPerPixel) <= 0.02 * larger;
}

namespace {

// The grey of each pixel of `label` (RGB32), row by row.
std::vector<int> greysOf(const QImage& label) {
    std::vector<int> greys;
    greys.reserve(size_t(label.width()) * size_t(label.height()));
    for (int y = 0; y < label.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(label.constScanLine(y));
        for (int x = 0; x < label.width(); ++x)
            greys.push_back(qGray(row[x]));
    }
    return greys;
}

// Whether a label's pixel may be a letter's: grey, to a shade (its antialiasing over the
// map takes a little colour).
bool letterNeutral(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return std::max({r, g, b}) - std::min({r, g, b}) <= 48;
}

// The label of a bar of steps, which stands on the map in a halo of the other lightness:
// dark letters on white, the halo and what lies beyond it white.
QImage haloedLabel(QImage label, const ScaleBarBox& box) {
    const int width = label.width(), height = label.height();
    const std::vector<int> greys = greysOf(label);
    std::vector<int> sorted = greys;
    std::sort(sorted.begin(), sorted.end());
    const int darkest = sorted.front(), paper = sorted[sorted.size() * 9 / 10];
    const int median = sorted[sorted.size() / 2], line = qGray(box.colour);
    const bool lightLetters = line > median;
    // Each pixel a letter's or not: light letters about as light as the line, dark ones
    // nearer the darkest than the lightest the label stands on.
    std::vector<unsigned char> letter(greys.size());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(label.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grey = greys[size_t(y) * size_t(width) + size_t(x)];
            const bool neutral = letterNeutral(row[x]);
            letter[size_t(y) * size_t(width) + size_t(x)] =
                neutral && (lightLetters ? grey >= line - 64
                                         : paper > darkest && 2 * (paper - grey) > paper - darkest);
        }
    }
    // What reaches the label's edge is the ground (as dark as the letters, beyond their
    // halo), not a letter: cleared.
    std::vector<int> stack;
    const auto clear = [&](int x, int y) {
        const size_t at = size_t(y) * size_t(width) + size_t(x);
        if (letter[at]) {
            letter[at] = 0;
            stack.push_back(int(at));
        }
    };
    for (int x = 0; x < width; ++x) {
        clear(x, 0);
        clear(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        clear(0, y);
        clear(width - 1, y);
    }
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % width, y = at / width;
        if (x > 0)
            clear(x - 1, y);
        if (x + 1 < width)
            clear(x + 1, y);
        if (y > 0)
            clear(x, y - 1);
        if (y + 1 < height)
            clear(x, y + 1);
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(label.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] =
                letter[size_t(y) * size_t(width) + size_t(x)] ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return label;
}

// A dark grey bar's label with only its letters: the neutral pixels nearer the darkest than
// the middle grey black, all else (imagery or a marker behind a translucent box) white.
QImage darkLettersLabel(QImage label) {
    label = label.convertToFormat(QImage::Format_RGB32);
    const std::vector<int> greys = greysOf(label);
    std::vector<int> sorted = greys;
    const auto middle = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const int ground = *middle, darkest = *std::min_element(greys.begin(), greys.end());
    for (int y = 0; y < label.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(label.scanLine(y));
        for (int x = 0; x < label.width(); ++x) {
            const bool neutral = letterNeutral(row[x]);
            const int grey = greys[size_t(y) * size_t(label.width()) + size_t(x)];
            row[x] = neutral && 2 * grey < ground + darkest ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return label;
}

} // namespace

QList<QImage> labelPictures(const QImage& picture, const ScaleBarBox& box) {
    QList<QImage> pictures{labelPicture(picture, box)};
    if (pictures.first().isNull())
        return pictures;
    if (box.byColour)
        pictures.append(picture.copy(box.label));
    else
        pictures.append(darkLettersLabel(picture.copy(box.label)));
    return pictures;
}

QImage labelPicture(const QImage& picture, const ScaleBarBox& box) {
    QImage label = picture.copy(box.label);
    if (!box.byColour || label.isNull())
        return label;
    label = label.convertToFormat(QImage::Format_RGB32);
    if (box.form == ScaleBarBox::Form::Steps)
        return haloedLabel(label, box);
    std::vector<int> greys = greysOf(label);
    const auto middle = greys.begin() + std::ptrdiff_t(greys.size() / 2);
    std::nth_element(greys.begin(), middle, greys.end());
    const int ground = *middle, darkest = *std::min_element(greys.begin(), greys.end());
    const int line = qGray(box.colour);
    const bool lightLetters = line > ground;
    for (int y = 0; y < label.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(label.scanLine(y));
        for (int x = 0; x < label.width(); ++x) {
            const bool neutral = letterNeutral(row[x]);
            double ink = 0; // 1 for a letter's pixel
            // Light letters: full from a quarter of the scale below the line's lightness, none
            // from half of it (a small letter's strokes are lighter than the line only where
            // they fill whole pixels).
            if (neutral && lightLetters)
                ink = (qGray(row[x]) - (line - 128)) / 64.0;
            else if (neutral && ground > darkest)
                ink = double(ground - qGray(row[x])) / (ground - darkest);
            const int v = int(std::lround(255 * (1 - std::clamp(ink, 0.0, 1.0))));
            row[x] = qRgb(v, v, v);
        }
    }
    return label;
}

namespace {

// The distance in metres that `text` gives, a number and its unit, round or not (half of a
// round value: 250 m, 25 ft); 0 for none.
double distanceIn(const QString& text) {
    static const QRegularExpression distance(QStringLiteral("^(\\d+(?:[.,]\\d+)?) ?(m|km|ft|mi)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = distance.match(text.simplified());
    if (!match.hasMatch())
        return 0;
    const double value = match.captured(1).replace(u',', u'.').toDouble();
    const QString unit = match.captured(2).toLower();
    const double metres = unit == QLatin1String("km")   ? 1000
                          : unit == QLatin1String("ft") ? 0.3048
                          : unit == QLatin1String("mi") ? 1609.344
                                                        : 1;
    return value * metres;
}

// Whether `lower` belongs to the same scale bar as `upper`, the box found before it: the
// boxes start at one left edge, one close under the other. Leaflet hangs its imperial box
// under the metric one's base line; MapLibre stacks two controls a small margin apart.
bool sameBar(const ScaleBarBox& upper, const ScaleBarBox& lower) {
    return std::abs(upper.box.left() - lower.box.left()) <= 1 &&
           lower.box.top() > upper.box.top() &&
           lower.box.top() - upper.box.bottom() <= std::max(upper.box.height(), lower.box.height());
}

// The reading of the boxes on one base line, their labels prepared in way `way` of
// labelPictures (a bar of steps tries each way itself), or nothing when it does not hold.
std::optional<ScaleReading> readBar(const QImage& picture, const QList<ScaleBarBox>& boxes,
                                    TextReader& reader, qsizetype way) {
    std::optional<ScaleReading> longest;
    double allMeters = 0;
    int allPixels = 0;
    for (const ScaleBarBox& box : boxes) {
        std::optional<ScaleLabel> label;
        if (box.form != ScaleBarBox::Form::Steps) {
            const QList<QImage> ways = labelPictures(picture, box);
            label = parseScaleLabel(reader.readLine(ways[std::min(way, ways.size() - 1)]));
        } else {
            // Steps: the label half-way along them says half as much, in whatever unit. Each
            // way of preparing the labels is tried until one gives two that agree.
            ScaleBarBox half = box;
            half.label = box.halfLabel;
            const QList<QImage> wholes = labelPictures(picture, box);
            const QList<QImage> halves = labelPictures(picture, half);
            for (qsizetype i = 0; i < std::min(wholes.size(), halves.size()) && !label; ++i) {
                label = parseScaleLabel(reader.readLine(wholes[i]));
                if (label && std::abs(2 * distanceIn(reader.readLine(halves[i])) - label->meters) >
                                 1e-6 * label->meters)
                    label.reset();
            }
        }
        if (!label)
            return std::nullopt;
        const ScaleReading reading{*label, box.length};
        if (longest &&
            !sameScale(longest->label.meters / longest->pixels, reading.metersPerPixel()))
            return std::nullopt;
        if (!longest || reading.pixels > longest->pixels)
            longest = reading;
        allMeters += label->meters;
        allPixels += box.length;
    }
    if (longest && boxes.size() > 1) {
        longest->allMeters = allMeters;
        longest->allPixels = allPixels;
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
        if (std::optional<ScaleReading> reading = readBar(picture, bar, reader, 0))
            return reading;
        // Labels prepared the other way where the boxes check each other (one bar's boxes
        // agree, or a bar of steps, which tried every way already): a single box's misreading
        // would go unnoticed.
        if (bar.size() > 1)
            if (std::optional<ScaleReading> reading = readBar(picture, bar, reader, 1))
                return reading;
    }
    return std::nullopt;
}
