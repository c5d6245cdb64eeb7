// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ReviewPicture.h"

#include "capture/CaptureImage.h"
#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"
#include "scan/FreeGroundLook.h"

#include <cmath>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace {

// Composes a picture from a piece of the view, marks drawn over it and a strip of facts below, and
// saves it as a PNG. saveReviewPicture clips the grid to the view, has reviewPicture draw the
// result, encodes it in memory and passes the bytes to writeFileAtomically under a name from
// reviewFileName. The strip's bar length comes from scaleBarMeters, and metersText words both that
// length and the radius.
const QColor Ink(33, 33, 33);
constexpr int Margin = 10;

// Kilometres keep their fraction (1500 gives "1.5 km"); shorter lengths are rounded to whole
// metres.
QString metersText(double meters) {
    return meters >= 1000 ? QStringLiteral("%1 km").arg(meters / 1000)
                          : QStringLiteral("%1 m").arg(std::lround(meters));
}

} // namespace

double scaleBarMeters(double metersPerPixel, int maxPixels) {
    if (metersPerPixel <= 0 || maxPixels <= 0)
        return 0;
    const double most = metersPerPixel * maxPixels;
    double best = 0;
    // Candidates rise, so the last that fits is the longest. At 0.5 m per pixel and 120 pixels the
    // limit is 60 m: 50 fits, 100 ends the loop, and 50 is returned. With a limit under 1 m the
    // result stays 0.
    for (double power = 1; power <= most; power *= 10)
        for (const int step : {1, 2, 5})
            if (step * power <= most)
                best = step * power;
    return best;
}

QImage reviewPicture(const QImage& part, const ReviewFacts& facts) {
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const int width = std::max(part.width(), 360);
    QStringList words{QCoreApplication::translate("ReviewPicture", "straal %1")
                          .arg(metersText(facts.radiusMeters))};
    if (!facts.scaleSource.isEmpty())
        words << QCoreApplication::translate("ReviewPicture", "schaal: %1").arg(facts.scaleSource);
    if (!facts.roomText.isEmpty())
        words << facts.roomText;
    if (!facts.ownPoints.isEmpty())
        words << QCoreApplication::translate("ReviewPicture", "eigen punten: %1 (blauw)")
                     .arg(facts.ownPoints.size());
    words << facts.when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString text = words.join(QStringLiteral(" · "));
    constexpr int Flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // Measured with the same font, width and flags as the drawText at the end, so the picture is
    // made high enough for the wrapped text.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, width - 2 * Margin, 10000), Flags, text);
    const int barRow = metrics.height() + 8;
    QImage picture(width, part.height() + 2 * Margin + barRow + wrapped.height(),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.drawImage(0, 0, part);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    // Moves view pixels to picture pixels and on to the pixel's centre: with the area at (100,
    // 50), point (130, 70) is drawn at (30.5, 20.5).
    const QPointF origin = -QPointF(facts.area.topLeft()) + QPointF(0.5, 0.5);
    // Without a known scale the radius is 0, which also avoids a division by zero.
    const double radius = facts.metersPerPixel > 0 ? facts.radiusMeters / facts.metersPerPixel : 0;
    for (const QPoint& own : facts.ownPoints)
        paintOwnPoint(p, QPointF(own) + origin, radius);
    if (facts.roomMarked)
        paintMostRoomRing(p, QPointF(facts.roomSpot) + origin);
    // The strip: a scale bar with its length, then the facts.
    const int top = part.height() + Margin;
    const double barMeters = scaleBarMeters(facts.metersPerPixel, width / 3);
    if (barMeters > 0) {
        const int bar = int(std::lround(barMeters / facts.metersPerPixel));
        const int y = top + metrics.height() / 2 + 2;
        p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(Margin, y, Margin + bar, y);
        p.drawLine(Margin, y - 5, Margin, y + 5);
        p.drawLine(Margin + bar, y - 5, Margin + bar, y + 5);
        p.setPen(Ink);
        p.drawText(QPoint(Margin + bar + 8, top + metrics.ascent()), metersText(barMeters));
    }
    p.setPen(Ink);
    p.drawText(QRect(Margin, top + barRow, width - 2 * Margin, wrapped.height()), Flags, text);
    return picture;
}

QString reviewFileName(const QString& folder, const QDateTime& when) {
    const QString stem =
        QStringLiteral("Ringwacht %1").arg(when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    const QDir dir(folder);
    QString name = dir.filePath(stem + QStringLiteral(".png"));
    // exists() follows links and is false for one whose target is gone; isSymLink() makes such a
    // name count as taken too.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = dir.filePath(QStringLiteral("%1 (%2).png").arg(stem).arg(n));
    return name;
}

QString saveReviewPicture(const CaptureImage& image, const QRect& grid, const ReviewFacts& facts,
                          const QString& folder) {
    const QRect shown = grid & image.viewBase().rect();
    ReviewFacts placed = facts;
    // Replaces the caller's area: the marks are placed relative to it, so it must be the clipped
    // rectangle the pixels are taken from.
    placed.area = shown;
    const QImage picture = reviewPicture(image.viewPart(shown), placed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding to memory first means a failure here leaves no file behind.
    if (!picture.save(&buffer, "PNG"))
        throw EFileError(QStringLiteral("Cannot create file \"%1\".")
                             .arg(QDir::toNativeSeparators(reviewFileName(folder, facts.when))));
    QString file = reviewFileName(folder, facts.when);
    const QString failure = writeFileAtomically(file, bytes);
    if (!failure.isEmpty())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(file), failure));
    return file;
}
