// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

// What the window shows of the free ground over the capture view, on widgets of their own
// (never in the picture the scans read or the export writes), letting the pointer through.

// The free ground's tint over the view (the setting freetint): a picture drawn as it is.
class FreeGroundTint : public QWidget {
    Q_OBJECT
public:
    explicit FreeGroundTint(QWidget* parent);
    // `tint` with its top left at `topLeft` in the parent's coordinates; hides for a null one.
    void showTint(const QImage& tint, const QPoint& topLeft);
    const QImage& tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_tint;
};

// The own points' circles over the view: a blue ring of the safety radius around each, and a
// dot on the point. Blue, not red: they are the user's own, not found on the map; solid, not
// dashed: their radius is the rule's. A note about them (why they are hidden) stands in a
// small box with a blue edge in the view's bottom left corner.
class OwnPointCircles : public QWidget {
    Q_OBJECT
public:
    // Over the whole of `view`, following its size.
    explicit OwnPointCircles(QWidget* view);
    // `points` in the view's coordinates, their circles `radius` pixels.
    void showPoints(const QList<QPoint>& points, double radius);
    const QList<QPoint>& points() const { return m_points; }
    // The note; none for an empty text.
    void showNote(const QString& text);
    QString note() const { return m_note; }
    // Where the note's box lies in the view (for tests).
    QRect noteBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPoint> m_points;
    double m_radius = 0;
    QString m_note;
};

// The readout beside the pointer: a small box with the text of the spot under it, below and
// right of the pointer, turned to the other side where the view's edge would cut it, so it
// never covers the spot.
class SpotReadout : public QWidget {
    Q_OBJECT
public:
    explicit SpotReadout(QWidget* parent);
    // Shows `text` beside the pointer at `pointer` (in the parent's coordinates) within
    // `bounds`; hides for an empty text.
    void showAt(const QPoint& pointer, const QString& text, const QRect& bounds);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// The most-room mark: a green ring with a cross on the spot and its distance ("245 m") in
// small letters under it, close enough to the spot that it never covers a circle's centre
// (every centre is a safety radius away); with no spot, a short note in the scanned area's
// top left corner. The whole text ("meeste ruimte: 245 m") is the readout's on the ring.
class MostRoomMark : public QWidget {
    Q_OBJECT
public:
    explicit MostRoomMark(QWidget* parent);
    // The mark at `spot` (marked) with `distance` under it, or `note` alone at `corner`, in
    // the parent's coordinates, kept within `bounds`; hides for an empty `text` (the whole
    // text, kept for text()).
    void showMark(bool marked, const QPoint& spot, const QPoint& corner, const QString& text,
                  const QRect& bounds);
    // Where the ring's centre lies in the widget (for tests).
    QPoint ringCentre() const { return m_ring; }
    bool marked() const { return m_marked; }
    QString text() const { return m_text; }
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The label's letters as a path, made again only when the label, its place or the font
    // has changed: a scan shows the mark anew, mostly as it was.
    const QPainterPath& labelLetters();

    QString m_text;
    QString m_label; // what is drawn: the distance, or the note
    bool m_marked = false;
    QPoint m_ring;
    QRect m_labelBox;
    QPainterPath m_letters; // labelLetters() and what they were made of
    QString m_lettersLabel;
    QRect m_lettersBox;
    QFont m_lettersFont;
};
