// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

class ViewOverlay;

// The capture view's pictures, two of the same size:
//  - the grab: the screen beneath the window as it was taken, never drawn on;
//  - the view: the grab plus what the program draws on it (safety circles, zoom marks, debug
//    marks), which is what the capture view shows and what is exported.
// Everything that reads the map (the scan, the pick loupe, the zoom level, the map or
// satellite count) reads the grab, so nothing the program draws can hide a cache icon or a
// slider mark from a later reading. A new grab replaces both.
//
// The safety circles are an overlay (setOverlay): they stay out of the view's pixels, which
// share the grab's, until the whole view is asked for (view()); the capture view draws them
// on the pieces it repaints (viewBase, pendingOverlay). Once drawn in they stay in until the
// next grab or resetView, and the overlay's later additions are drawn in by their owner.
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

    // The view with the overlay drawn in; null before the first grab.
    QImage& view();
    const QImage& view() const;

    // The view as it is without the overlay drawn in, and the overlay still to be drawn over
    // it (null when it is drawn in or draws nothing): what the capture view shows.
    const QImage& viewBase() const { return m_view; }
    const ViewOverlay* pendingOverlay() const;
    // The pixels of `area` of the view with the overlay, without drawing it in.
    QImage viewPart(const QRect& area) const;
    // Whether the overlay is drawn in the view's pixels now.
    bool overlayDrawnIn() const { return m_overlayDrawnIn; }

    // The overlay over the view; null for none. Its owner tells its changes with viewDrawn.
    void setOverlay(const ViewOverlay* overlay) { m_overlay = overlay; }
    // The view becomes `unmarked`, a picture of it as it was before the overlay drew on it,
    // with the overlay not drawn in.
    void resetView(const QImage& unmarked);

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
    void drawOverlayIn() const;

    QImage m_grab;
    // Drawn into when the whole view is asked for, also of a const CaptureImage (an export).
    mutable QImage m_view;
    mutable bool m_overlayDrawnIn = false;
    const ViewOverlay* m_overlay = nullptr;
    QSize m_viewArea;
    quint64 m_grabNumber = 0;
};
