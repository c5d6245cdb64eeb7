// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FreeGroundMarks.h"

#include "scan/FreeGroundLook.h"

#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

namespace {

// Four mouse-transparent overlay widgets show a tint image, circles with a note, a readout near
// the pointer, and a ring or box with a label. Their show methods store what to draw, set
// visibility and, where needed, geometry; the paint events then draw from that stored state in
// widget coordinates. Text boxes are measured and painted by shared helpers, so size and drawing
// agree as long as both use the widget's font.
constexpr int Padding = 4;     // around a text, in its box
constexpr int PointerGap = 18; // from the pointer to the readout's box
constexpr int Ring = MostRoomRing;

const QColor Paper(255, 255, 255, 235);
const QColor Ink(33, 33, 33);
const QColor Green = QColor::fromRgb(MostRoomColour);

QSize textBoxSize(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text) + 2 * Padding, metrics.height() + 2 * Padding);
}

void paintTextBox(QPainter& p, const QRect& box, const QString& text, const QColor& edge) {
    p.setPen(QPen(edge, 1));
    p.setBrush(Paper);
    // The half-pixel inset puts the centre of the 1-wide pen on pixel centres, so the border stays
    // sharp and inside the box.
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(Ink);
    p.drawText(box, Qt::AlignCenter, text);
}

// `box` moved into `bounds` as far as it fits.
QRect keptWithin(QRect box, const QRect& bounds) {
    // QRect::right() is left + width - 1, hence the + 1: with bounds 0..99 and a box 30 wide at
    // 90, left becomes 99 - 30 + 1 = 70. The outer max wins when the box is larger than the
    // bounds, keeping its left and top edges in view.
    box.moveLeft(std::max(bounds.left(), std::min(box.left(), bounds.right() - box.width() + 1)));
    box.moveTop(std::max(bounds.top(), std::min(box.top(), bounds.bottom() - box.height() + 1)));
    return box;
}

} // namespace

FreeGroundTint::FreeGroundTint(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FreeGroundTint::showTint(const QImage& tint, const QPoint& topLeft) {
    m_tint = tint;
    if (tint.isNull()) {
        hide();
        return;
    }
    setGeometry(QRect(topLeft, tint.size()));
    update();
    show();
}

void FreeGroundTint::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The widget has the tint's size, so the exposed rectangle serves as both target and source.
    p.drawImage(event->rect().topLeft(), m_tint, event->rect());
}

OwnPointCircles::OwnPointCircles(QWidget* view) : QWidget(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(view->rect());
    // A child widget does not follow its parent's size by itself; the filter keeps this one
    // covering the view.
    view->installEventFilter(this);
    hide();
}

bool OwnPointCircles::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void OwnPointCircles::showPoints(const QList<QPoint>& points, double radius) {
    m_points = points;
    m_radius = radius;
    // Either points or a note keeps the widget visible, so clearing one leaves the other on
    // screen.
    setVisible(!points.isEmpty() || !m_note.isEmpty());
    update();
}

void OwnPointCircles::showNote(const QString& text) {
    m_note = text;
    setVisible(!m_points.isEmpty() || !m_note.isEmpty());
    update();
}

QRect OwnPointCircles::noteBox() const {
    if (m_note.isEmpty())
        return QRect();
    const QSize size = textBoxSize(font(), m_note);
    // Six pixels from the left and bottom edges: in a view 200 high, a box 24 high gets top 170.
    return keptWithin(QRect(QPoint(6, height() - 6 - size.height()), size), rect());
}

void OwnPointCircles::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const QPoint& point : std::as_const(m_points))
        paintOwnPoint(p, QPointF(point) + QPointF(0.5, 0.5), m_radius);
    if (!m_note.isEmpty())
        paintTextBox(p, noteBox(), m_note, QColor::fromRgb(OwnPointColour));
}

SpotReadout::SpotReadout(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void SpotReadout::showAt(const QPoint& pointer, const QString& text, const QRect& bounds) {
    if (text.isEmpty()) {
        hide();
        return;
    }
    if (text != m_text) {
        m_text = text;
        update();
    }
    const QSize size = textBoxSize(font(), text);
    // Below right of the pointer; where that is cut by an edge, on the pointer's other side.
    QPoint at = pointer + QPoint(PointerGap, PointerGap);
    // Each axis flips on its own. With the right bound at 299, pointer x 250 and width 60, 250 +
    // 18 + 60 = 328 is too far, so x becomes 250 - 18 - 60 = 172. If neither side fits, keptWithin
    // settles the place below.
    if (at.x() + size.width() > bounds.right())
        at.setX(pointer.x() - PointerGap - size.width());
    if (at.y() + size.height() > bounds.bottom())
        at.setY(pointer.y() - PointerGap - size.height());
    // (Its place among the window's widgets is the binding's: under the toolbar and panels.)
    setGeometry(keptWithin(QRect(at, size), bounds));
    show();
}

void SpotReadout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintTextBox(p, rect(), m_text, Ink);
}

MostRoomMark::MostRoomMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = font();
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead, 13
    // giving 11, and never below 8.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.85);
    else
        small.setPixelSize(std::max(8, small.pixelSize() * 85 / 100));
    setFont(small);
    hide();
}

void MostRoomMark::showMark(bool marked, const QPoint& spot, const QPoint& corner,
                            const QString& text, const QRect& bounds) {
    if (text.isEmpty()) {
        hide();
        return;
    }
    m_text = text;
    m_marked = marked;
    // "meeste ruimte: 245 m": the mark shows what follows the colon.
    m_label = text.section(QLatin1String(": "), 1);
    const QFontMetrics metrics(font());
    const QSize label(metrics.horizontalAdvance(m_label) + 4, metrics.height());
    QRect area;
    if (marked) {
        // Odd sides put the spot in the middle pixel, with Ring + 2 pixels on each side.
        const QRect ring(spot - QPoint(Ring + 2, Ring + 2), QSize(2 * Ring + 5, 2 * Ring + 5));
        const QRect under(QPoint(spot.x() - label.width() / 2, ring.bottom() + 1), label);
        area = ring.united(under);
        // The widget covers ring and label together, so both are converted from parent to widget
        // coordinates.
        m_ring = spot - area.topLeft();
        m_labelBox = under.translated(-area.topLeft());
    } else {
        const QSize box = textBoxSize(font(), m_label);
        area = keptWithin(QRect(corner + QPoint(6, 6), box), bounds);
        m_labelBox = QRect(QPoint(0, 0), box);
    }
    setGeometry(area);
    update();
    show();
}

void MostRoomMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_marked) {
        paintTextBox(p, m_labelBox, m_label, Green);
        return;
    }
    paintMostRoomRing(p, QPointF(m_ring) + QPointF(0.5, 0.5));
    // The distance in green letters on a white halo.
    const QPainterPath& letters = labelLetters();
    // The halo goes first: the fill then covers the inner half of the 3-wide stroke, leaving 1.5
    // outside the letters.
    p.strokePath(letters, QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(letters, Green);
}

const QPainterPath& MostRoomMark::labelLetters() {
    // The outlines are kept between paints and rebuilt when label, box or font differs from those
    // they were made with.
    if (m_letters.isEmpty() || m_lettersLabel != m_label || m_lettersBox != m_labelBox ||
        m_lettersFont != font()) {
        m_lettersLabel = m_label;
        m_lettersBox = m_labelBox;
        m_lettersFont = font();
        const QFontMetrics metrics(m_lettersFont);
        m_letters = QPainterPath();
        // addText takes the baseline, so the ascent is added to the top; the 2 on the left is half
        // of the 4 extra in the label's width.
        m_letters.addText(QPointF(m_labelBox.left() + 2, m_labelBox.top() + metrics.ascent()),
                          m_lettersFont, m_label);
    }
    return m_letters;
}
