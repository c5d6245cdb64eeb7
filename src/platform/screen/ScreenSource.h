#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class QWidget;

// What the program needs of the window system to copy the screen beneath its window.
// Implementations: QtScreenSource (any platform Qt can grab on), X11ScreenSource (waits for
// the window manager) and MemoryScreenSource (a picture in memory, for tests).
class ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // Where the widget's top left pixel lies on the screen, as the window system places it.
    virtual QPoint screenPosition(const QWidget& widget) const = 0;

    // The primary screen in screen pixels, whole and without task bars and panels.
    virtual QRect primaryScreenGeometry() const = 0;
    virtual QRect primaryAvailableGeometry() const = 0;

    // Hides the top-level window and returns once none of it is left on the screen.
    virtual void hideWindow(QWidget& window) = 0;

    // The pixels of a screen area, one per screen pixel, in QImage::Format_RGB32; the parts
    // that lie outside every screen are white. Raises EScreenGrabError when the screen
    // cannot be read.
    virtual QImage grab(const QRect& area) = 0;
};
