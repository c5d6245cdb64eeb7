// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScaleGuessLine.h"

#include <QCoreApplication>
#include <QPainterPath>

namespace {

// In the user's language, looked up when it is shown.
QString text() {
    return QCoreApplication::translate("ScaleGuessLine",
                                       "Schaal niet gemeten: leg de schaalbalk van de kaart naast "
                                       "of onder het venster, of meet met de liniaal");
}

// Room around the text, and for the warning sign before it.
constexpr int Padding = 5, Margin = 8, Sign = 16, SignGap = 8;
// Shared by the measuring in textArea and the drawing of the wrapped text, so both break the lines
// alike and the band is tall enough.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

const QColor Amber(255, 193, 7, 240);
const QColor Edge(191, 133, 0);
const QColor Ink(33, 33, 33);

// The text starts 8 + 16 + 8 = 32 pixels from the view's left edge, past the sign.
int textLeft(const QRect& view) {
    return view.left() + Margin + Sign + SignGap;
}

QRect textArea(const QFontMetrics& metrics, const QRect& view) {
    // QRect::right() is the last pixel inside, hence the + 1: a view 400 wide at 0 gives 399 - 8 -
    // 32 + 1 = 360. The lower limit of 1 keeps the width positive in a very narrow view.
    const int width = qMax(1, view.right() - Margin - textLeft(view) + 1);
    // The 10000 is only ample height to wrap into; of the result only the height is used, and
    // never less than one line of the font.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, width, 10000), TextFlags, text());
    return QRect(textLeft(view), view.top() + Padding, width,
                 qMax(wrapped.height(), metrics.height()));
}

// A warning triangle with its exclamation mark, `Sign` pixels wide, centred on `centre`.
void paintSign(QPainter& p, const QPointF& centre) {
    // With `half` 8 the tip lies 7 pixels above the centre and the base 7 below it.
    const double half = Sign / 2.0;
    QPainterPath triangle;
    triangle.moveTo(centre.x(), centre.y() - half + 1);
    triangle.lineTo(centre.x() + half, centre.y() + half - 1);
    triangle.lineTo(centre.x() - half, centre.y() + half - 1);
    triangle.closeSubpath();
    p.fillPath(triangle, Ink);
    // The mark has the band's own colour, so it looks cut out of the dark triangle. Its stroke
    // runs from 2 above the centre to 2 below, and the dot lies 4 below.
    p.setPen(QPen(Amber, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x(), centre.y() - half + 6), QPointF(centre.x(), centre.y() + 2));
    p.drawPoint(QPointF(centre.x(), centre.y() + half - 4));
}

} // namespace

QString scaleGuessText() {
    return text();
}

QRect scaleGuessBand(const QFont& font, const QRect& view) {
    const QRect text = textArea(QFontMetrics(font), view);
    // textArea starts the text one Padding below the view's top, so the second Padding is the room
    // beneath it: text 30 high makes a band of 40.
    return QRect(view.left(), view.top(), view.width(), text.height() + 2 * Padding);
}

ScaleGuessLayout scaleGuessLayout(const QFont& font, const QRect& view) {
    ScaleGuessLayout layout;
    layout.font = font;
    layout.view = view;
    layout.text = text();
    const QFontMetrics metrics(font);
    layout.band = scaleGuessBand(font, view);
    layout.area = textArea(metrics, view);
    // On one line its first words in bold, what is wrong before what to do; wrapped, plain.
    QFont bold = font;
    bold.setBold(true);
    // The + 1 keeps the colon with the bold head. In a translation without a colon indexOf gives
    // -1, so the head is empty and the whole line is plain.
    const int colon = int(layout.text.indexOf(QLatin1Char(':'))) + 1;
    layout.headWidth = QFontMetrics(bold).horizontalAdvance(layout.text.left(colon));
    // Each part is measured in the font it is drawn in. Bold is usually wider, so measuring the
    // whole line in the plain font could let its end run out of the area.
    layout.oneLine =
        layout.headWidth + metrics.horizontalAdvance(layout.text.mid(colon)) <= layout.area.width();
    return layout;
}

bool scaleGuessLayoutOf(const ScaleGuessLayout& layout, const QFont& font, const QRect& view) {
    // The text is compared as well, so a layout kept from before a change of language no longer
    // matches, even with the same font and view.
    return layout.view == view && layout.font == font && layout.text == text();
}

void paintScaleGuessLine(QPainter& painter, const QRect& view) {
    paintScaleGuessLine(painter, scaleGuessLayout(painter.font(), view));
}

void paintScaleGuessLine(QPainter& painter, const ScaleGuessLayout& layout) {
    // The hint, pen and font changed below are put back by the restore at the end, so the caller's
    // painter keeps its state.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect& band = layout.band;
    painter.fillRect(band, Amber);
    painter.setPen(Edge);
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    // The sign's centre is 16 pixels from the left, so it fills the pixels between the margin and
    // the gap. The 0.5 aims at the middle of the pixel row that center() names.
    paintSign(painter, QPointF(layout.view.left() + Margin + Sign / 2.0, band.center().y() + 0.5));
    painter.setPen(Ink);
    const QRect& area = layout.area;
    const QString& line = layout.text;
    if (layout.oneLine) {
        const QFont plain = painter.font();
        QFont bold = plain;
        bold.setBold(true);
        // The same split as in scaleGuessLayout; it must stay the same, or `headWidth` no longer
        // tells where the plain part begins.
        const int colon = int(line.indexOf(QLatin1Char(':'))) + 1;
        painter.setFont(bold);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, line.left(colon));
        painter.setFont(plain);
        painter.drawText(area.adjusted(layout.headWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         line.mid(colon));
    } else {
        painter.drawText(area, TextFlags, line);
    }
    painter.restore();
}
