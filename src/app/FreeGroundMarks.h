// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

// What the window shows of the free ground over the capture view, on widgets of their own
// (never in the picture the scans read or the export writes), letting the pointer through.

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
    QString m_text;
    QString m_label; // what is drawn: the distance, or the note
    bool m_marked = false;
    QPoint m_ring;
    QRect m_labelBox;
};
