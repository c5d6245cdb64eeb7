// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/windows/DuplicationFrame.h"

// Turns the rectangles of one duplicated frame into the region that changed on the monitor, and
// tells whether an area is covered by duplicated monitors. changedIn() passes the move and dirty
// rectangles through toDesktop() and unites them. Where it cannot read them, it answers with the
// whole monitor.
QRect toDesktop(const QRect& image, const QSize& desktop, MonitorRotation rotation) {
    // Edges as the system gives them: right and bottom one past the last pixel.
    const int left = image.left(), top = image.top();
    const int right = image.left() + image.width(), bottom = image.top() + image.height();
    const int width = desktop.width(), height = desktop.height();
    switch (rotation) {
    case MonitorRotation::Identity:
        return image;
    case MonitorRotation::Rotate90:
        // QRect's second corner is inclusive, hence the - 1. On a 1080 x 1920 desktop, 100 x 50 at
        // (0, 0) becomes 50 x 100 at (1030, 0).
        return QRect(QPoint(width - bottom, left), QPoint(width - top - 1, right - 1));
    case MonitorRotation::Rotate180:
        return QRect(QPoint(width - right, height - bottom),
                     QPoint(width - left - 1, height - top - 1));
    case MonitorRotation::Rotate270:
        return QRect(QPoint(top, height - right), QPoint(bottom - 1, height - left - 1));
    }
    return image;
}

QRegion changedIn(FrameMetadata& frame, const QSize& desktop, MonitorRotation rotation) {
    const QRect whole(QPoint(0, 0), desktop);
    if (!frame.hasRectangles())
        return QRegion(whole);
    std::vector<DuplicationMove> moves;
    std::vector<QRect> dirty;
    if (!frame.moves(moves) || !frame.dirty(dirty))
        return QRegion(whole);
    QRegion changed;
    for (const DuplicationMove& move : moves) {
        changed += toDesktop(move.destination, desktop, rotation);
        changed += toDesktop(QRect(move.source, move.destination.size()), desktop, rotation);
    }
    for (const QRect& rect : dirty)
        changed += toDesktop(rect, desktop, rotation);
    return changed & whole;
}

bool duplicatesArea(const QRegion& duplicated, const QRegion& monitors, const QRect& area) {
    // An area on no monitor leaves nothing to subtract from and counts as covered.
    return ((QRegion(area) & monitors) - duplicated).isEmpty();
}
