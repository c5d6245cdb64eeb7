// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewGuide.h"

#include "app/Glyphs.h"

#include <QCoreApplication>
#include <QPainterPath>
#include <vector>

namespace {

// The text holds no step number; paintFirstSteps puts that before it when drawing. At most two
// glyphs fit the column kept for them.
struct Step {
    std::vector<QImage> glyphs; // the toolbar's pictures the step names
    QString text;
};

// The texts are in the user's language, looked up when they are shown.
QString welcome() {
    return QCoreApplication::translate("ViewGuide", "Zo werkt Ringwacht");
}

QString teachLine() {
    return QCoreApplication::translate("ViewGuide",
                                       "Nog geen icoon geleerd: klik links een lege knop, dan "
                                       "\"Maak icoon\", en klik een cache-icoon op de kaart.");
}

// An empty slot button as the toolbar shows it: a blank raised square.
QImage emptySlot() {
    // The outline covers pixels 1 to 14 both ways, which leaves one transparent pixel on every
    // side of the 16.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(1, 1, 13, 13);
    return image;
}

// The order here is the order of the steps on the panel, of their numbers and of the texts
// viewGuideTexts gives.
std::vector<Step> firstSteps() {
    return {
        {{Glyphs::screenshot()},
         QCoreApplication::translate(
             "ViewGuide", "Leg dit venster over de kaart in je browser en druk op de camera: "
                          "het venster toont dan de kaart eronder.")},
        {{emptySlot()},
         QCoreApplication::translate(
             "ViewGuide", "Leer een cache-icoon: klik een lege knop, dan \"Maak icoon\", en "
                          "klik een icoon op de kaart.")},
        {{Glyphs::fullScan(), Glyphs::startScan()},
         QCoreApplication::translate(
             "ViewGuide", "Kies \"Volledig scherm scan\" en druk op het oog: om elk geleerd "
                          "icoon komt een cirkel van 161 m. Of beweeg de muis over de kaart.")},
    };
}

// The font `factor` times as large, whether it is sized in points or (as the window's are) in
// pixels.
QFont scaled(QFont font, double factor) {
    // A font sized in pixels has a point size of -1, so this test tells the two kinds apart. Pixel
    // sizes are whole and get rounded: 13 times 1.15 is 14.95 and becomes 15.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    return font;
}

void paintFirstSteps(QPainter& p, const QRect& view) {
    const std::vector<Step> steps = firstSteps();
    const QFont text = scaled(p.font(), 1.15);
    // Scaled from the enlarged text font, so the title is 1.15 * 1.4 = 1.61 times the painter's
    // font.
    QFont title = scaled(text, 1.4);
    title.setBold(true);
    const QFontMetrics titleMetrics(title);
    const QFontMetrics textMetrics(text);
    // Room for two toolbar buttons (22 pixels, 4 apart) beside each step.
    constexpr int Margin = 16, Button = 22, ButtonGap = 4, GlyphBox = 2 * Button + ButtonGap,
                  Gap = 10;
    // In a view 800 wide the panel takes its limit of 600, and the text gets 600 - 32 - 48 - 10 =
    // 510. The limit of 80 below is met from a view width of 202.
    const int width = qMin(view.width() - 2 * Margin, 600);
    const int textWidth = width - 2 * Margin - GlyphBox - Gap;
    if (textWidth < 80)
        return; // too narrow for the guide; the view stays plain
    std::vector<QRect> textRects;
    constexpr int Logo = 32;
    const int titleHeight = qMax(titleMetrics.height(), Logo);
    int height = Margin + titleHeight + Margin / 2;
    // All the texts are measured before anything is painted, since the panel lies behind them and
    // needs the full height first. The rectangles are kept for the rows drawn later.
    for (const Step& step : steps) {
        const QRect r =
            textMetrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, step.text);
        textRects.push_back(r);
        // A row is at least 24 high, so a 22 pixel button fits beside a text of one short line.
        height += qMax(r.height(), 24) + Margin / 2;
    }
    // The last row has already added half a margin; this makes it a whole one at the bottom.
    height += Margin / 2;
    // Centred across, but with a third of the spare height above it: a panel 300 high in a view of
    // 600 starts at 100. When the view is too low for it, it starts at the top margin and runs out
    // below.
    const QRect panel(view.left() + (view.width() - width) / 2,
                      view.top() + qMax(Margin, (view.height() - height) / 3), width, height);
    QPainterPath outline;
    outline.addRoundedRect(panel, 8, 8);
    p.fillPath(outline, QColor(255, 255, 255, 235));
    p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    p.drawPath(outline);

    int y = panel.top() + Margin;
    p.drawPixmap(panel.left() + Margin, y + (titleHeight - Logo) / 2,
                 Glyphs::programIcon().pixmap(Logo, Logo));
    p.setFont(title);
    p.setPen(QColor(40, 40, 40));
    // The title starts at the same x as the step texts, 74 pixels from the panel's left, with the
    // logo in the column of the buttons.
    p.drawText(QRect(panel.left() + Margin + GlyphBox + Gap, y, textWidth, titleHeight),
               Qt::AlignLeft | Qt::AlignVCenter, welcome());
    y += titleHeight + Margin / 2;
    p.setFont(text);
    for (size_t i = 0; i < steps.size(); ++i) {
        const int rowHeight = qMax(textRects[i].height(), 24);
        int x = panel.left() + Margin;
        // The pictures the step names, as the toolbar shows them, then its text.
        for (const QImage& glyph : steps[i].glyphs) {
            const QRect button(x, y + (rowHeight - Button) / 2, Button, Button);
            p.fillRect(button, QColor(236, 236, 236));
            p.setPen(QColor(160, 160, 160));
            // drawRect with a thin pen reaches one pixel past the given width and height, so the
            // rectangle is made one smaller to keep the frame on the button.
            p.drawRect(button.adjusted(0, 0, -1, -1));
            // An offset of 3 centres a 16 pixel picture in the 22 pixel button.
            p.drawImage(button.topLeft() + QPoint(3, 3), glyph);
            x += Button + ButtonGap;
        }
        // The button frames left a lighter pen, so the text colour is set again for each row.
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRect(panel.left() + Margin + GlyphBox + Gap, y, textWidth, rowHeight),
                   Qt::TextWordWrap | Qt::AlignVCenter,
                   QStringLiteral("%1. %2").arg(i + 1).arg(steps[i].text));
        // The same advance as in the measuring pass; if the two differ, the rows no longer fit the
        // panel.
        y += rowHeight + Margin / 2;
    }
}

void paintTeachLine(QPainter& p, const QRect& view) {
    const QFontMetrics metrics(p.font());
    const QRect band(view.left(), view.top(), view.width(), metrics.height() + 8);
    p.fillRect(band, QColor(30, 30, 30, 200));
    p.setPen(Qt::white);
    // The 8 pixels off each side match the 16 taken from the width for eliding, so a text too long
    // for the line ends in an ellipsis within the band.
    p.drawText(band.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(teachLine(), Qt::ElideRight, band.width() - 16));
}

} // namespace

QStringList viewGuideTexts(ViewGuide guide) {
    switch (guide) {
    case ViewGuide::None:
        return {};
    case ViewGuide::FirstSteps: {
        QStringList texts{welcome()};
        for (const Step& step : firstSteps())
            texts << step.text;
        return texts;
    }
    case ViewGuide::TeachLine:
        return {teachLine()};
    }
    // Reached only with a value outside the enumeration, as each named one returns above.
    return {};
}

void paintViewGuide(QPainter& painter, const QRect& view, ViewGuide guide) {
    // Both guides leave another pen behind, and the first steps another font; the restore undoes
    // that, also when the panel is skipped as too narrow.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (guide == ViewGuide::FirstSteps)
        paintFirstSteps(painter, view);
    else if (guide == ViewGuide::TeachLine)
        paintTeachLine(painter, view);
    painter.restore();
}
