// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

// The capture view's pictures, two of the same size:
//  - the grab: the screen beneath the window as it was taken, never drawn on;
//  - the view: the grab plus what the program draws on it (safety circles, zoom marks, debug
//    marks), which is what the capture view shows and what is exported.
// Everything that reads the map (the scan, the pick loupe, the zoom level, the map or
// satellite count) reads the grab, so nothing the program draws can hide a cache icon or a
// slider mark from a later reading. A new grab replaces both.
//
// It also knows the size of the area the view shows in the window (the capture view's
// size), which bounds the full-view scan and the white picture of an export before the first
// grab. The view is drawn on in place: whoever draws calls viewDrawn() with what changed.
class CaptureImage : public QObject {
    Q_OBJECT
public:
    explicit CaptureImage(QObject* parent = nullptr) : QObject(parent) {}

    // The grab as taken (Format_RGB32), or a null image before the first grab.
    const QImage& grab() const { return m_grab; }

    // A new grab: both pictures become `grab` (converted to Format_RGB32); they share their
    // pixels until the first drawing.
    void setGrab(const QImage& grab);

    // Counts the grabs: what was drawn for one grab is not redrawn on the next.
    quint64 grabNumber() const { return m_grabNumber; }

    // The view; null before the first grab.
    QImage& view() { return m_view; }
    const QImage& view() const { return m_view; }

    // Gives a view without pixels a white picture of the view area's size; the grab stays.
    void ensureView();

    // Tells that `area` of the view was drawn on.
    void viewDrawn(const QRect& area) { emit viewChanged(area); }

    QSize viewArea() const { return m_viewArea; }
    void setViewArea(const QSize& size) { m_viewArea = size; }

signals:
    // Part of the view changed; a null rectangle for all of it.
    void viewChanged(const QRect& area);

private:
    QImage m_grab;
    QImage m_view;
    QSize m_viewArea;
    quint64 m_grabNumber = 0;
};
