// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <vector>

// What one desktop frame of the Desktop Duplication API changed, as plain code over the
// rectangles the system hands over (so that it is tested on every platform).
//
// The system gives, per frame, the rectangles moved (a source point and where they went)
// and then the ones drawn into, in the pixels of the monitor's desktop image. That image is
// the monitor unturned: on a monitor turned by 90, 180 or 270 degrees the rectangles are
// turned back into the desktop's coordinates, as Microsoft's duplication sample does.

enum class MonitorRotation { Identity, Rotate90, Rotate180, Rotate270 };

// One moved rectangle: `destination` now holds what lay at `source` (its top left corner).
struct DuplicationMove {
    QPoint source;
    QRect destination;
};

// The frame's rectangles, as IDXGIOutputDuplication hands them over; a fake in tests.
class FrameMetadata {
public:
    virtual ~FrameMetadata() = default;
    // Whether the frame carries rectangles at all (a frame without them changed everything).
    virtual bool hasRectangles() const = 0;
    // False where the system cannot give them: the whole monitor counts as changed.
    virtual bool moves(std::vector<DuplicationMove>& into) = 0;
    virtual bool dirty(std::vector<QRect>& into) = 0;
};

// `image`, a rectangle of the unturned desktop image, on the desktop of `desktop` (the
// monitor's size as the desktop has it, turned) at monitor coordinates.
QRect toDesktop(const QRect& image, const QSize& desktop, MonitorRotation rotation);

// What the frame changed on its monitor of size `desktop`, in monitor coordinates: every
// moved rectangle's old and new place and every rectangle drawn into; the whole monitor
// where the frame carries no rectangles or they cannot be read.
QRegion changedIn(FrameMetadata& frame, const QSize& desktop, MonitorRotation rotation);

// Whether every part of `area` (screen pixels) that lies on a monitor is on a duplicated
// one. A maximised window's frame reaches a few pixels past its monitor, where no monitor
// is: that part asks for nothing.
bool duplicatesArea(const QRegion& duplicated, const QRegion& monitors, const QRect& area);
