// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccuracyCorpus.h"

#include "scan/PixelColour.h"
#include "scan/WindowScore.h"
#include "templates/IconGeometry.h"
#include "templates/PickLoupe.h"

#include <array>
#include <cmath>
#include <limits>
#include <QFile>
#include <QRectF>
#include <QTextStream>

// Loads a rendering with its marker list, cuts templates from it as a user's pick would, and
// explains in text why a window fails to match. Marker positions are scaled once while reading, so
// the later steps work directly in the image's own pixels. Reading appends to the lists in `out`
// and may leave it half filled on failure, so pass a fresh Rendering and drop it when the result
// is false.
bool readRendering(const QDir& folder, const QString& png, Rendering& out) {
    out.name = png.chopped(4);
    out.scale = out.name.section(QStringLiteral("-x"), -1).toDouble();
    out.shot = QImage(folder.filePath(png)).convertToFormat(QImage::Format_RGB32);
    QFile truth(folder.filePath(out.name + QStringLiteral(".txt")));
    if (out.scale <= 0 || out.shot.isNull() || !truth.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream lines(&truth);
    const QStringList kinds = lines.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Word 0 is the line's label. A kind without a colon gets an empty family, which keeps both
    // lists the same length.
    for (qsizetype k = 1; k < kinds.size(); ++k) {
        out.kindNames.append(kinds[k].section(QLatin1Char(':'), 0, 0));
        out.families.append(kinds[k].section(QLatin1Char(':'), 1, 1));
    }
    while (!lines.atEnd()) {
        const QStringList words = lines.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 3)
            out.markers.push_back(
                {words[0].toInt(), QPointF(words[1].toDouble(), words[2].toDouble()) * out.scale});
    }
    return !out.kindNames.isEmpty() && !out.markers.empty();
}

int taughtRatio(const Rendering& r) {
    const double wholeScale = std::floor(r.scale);
    // Scale 2 gives 2, while 1.5 gives 1.
    return wholeScale == r.scale ? int(wholeScale) : 1;
}

bool wholeInView(const Rendering& r, const Marker& m) {
    const double half = IconSide / 2.0 * r.scale;
    return QRectF(r.shot.rect())
        .contains(QRectF(m.centre - QPointF(half, half), QSizeF(2 * half, 2 * half)));
}

std::optional<Teaching> teach(const Rendering& r, const Marker& m, int taught, int ratio,
                              bool middleOnly) {
    Teaching t;
    // The shifts repeat every four teachings: none, left, up, then both.
    t.pointer = QPoint(int(std::floor(m.centre.x())) - (taught % 2),
                       int(std::floor(m.centre.y())) - (taught / 2 % 2));
    // Accepts x from 8 to width - 9, and y likewise by height.
    if (!QRect(QPoint(8, 8), r.shot.size() - QSize(16, 16)).contains(t.pointer))
        return std::nullopt;
    t.pick = QImage(PickSize, PickSize, QImage::Format_RGB32);
    t.pick.fill(Qt::white);
    copyPickSquare(t.pick, r.shot, t.pointer);
    // At a map pixel ratio of 2 the whole icon is taught with it, as the pick does.
    if (ratio >= 2 && !middleOnly)
        t.whole = cutWholeIcon(r.shot, t.pointer, ratio);
    // Measured from the middle of the pointer's pixel: centre x 20.3 gives pointer 20 and offset
    // 0.2, or 19 and -0.8 when moved left.
    t.offset = QPointF(t.pointer) + QPointF(0.5, 0.5) - m.centre;
    return t;
}

QString verdict(const PreparedTemplate& icon, const QImage& shot, int x, int y) {
    // Must come before the pixel reads below, which need coordinates inside the image.
    if (x + icon.left < 0 || y + icon.top < 0 || x + icon.right >= shot.width() ||
        y + icon.bottom >= shot.height())
        return QStringLiteral("outside");
    int unsteady = 0;
    for (const int k : icon.steady) {
        const PreparedPixel& p = icon.pixels[size_t(k)];
        if (!withinReach(shot.pixel(x + p.i, y + p.j) & 0xFFFFFF, p.colour, AnchorReach))
            ++unsteady;
    }
    std::array<double, 3> shift{};
    // Signed mean over the icon's pixels, so opposite deviations cancel out. Channel 0 is blue,
    // hence the reversed order in the text, which reads red/green/blue.
    for (const PreparedPixel& p : icon.pixels) {
        const QRgb w = shot.pixel(x + p.i, y + p.j);
        if (p.role == PixelRole::Icon)
            for (int c = 0; c < 3; ++c)
                shift[size_t(c)] +=
                    double(int((w >> (8 * c)) & 0xFF) - int((p.colour >> (8 * c)) & 0xFF)) /
                    icon.iconPixels;
    }
    // A difference of 400 over a contrast of 10000 prints as 20.0%; no value prints as a dash.
    const auto d = tolerantDifference(icon, shot, x, y, std::numeric_limits<std::int64_t>::max());
    return QStringLiteral("unsteady %1 shift %2/%3/%4 %5")
        .arg(unsteady)
        .arg(shift[2], 0, 'f', 1)
        .arg(shift[1], 0, 'f', 1)
        .arg(shift[0], 0, 'f', 1)
        .arg(d ? QString::number(100.0 * std::sqrt(double(*d) / double(icon.contrast)), 'f', 1) +
                     "%"
               : QStringLiteral("-"));
}
