#pragma once

#include <functional>

class QWidget;
class Setup;

// The map's pixel ratio in use (see PixelRatio.h): read from the setting pixelratio and the
// desktop's scale under the capture view at every grab. When "auto" meets a fractional
// desktop scale, the user is told once per start how to have the map drawn 1:1.
class MapPixelRatio {
public:
    // desktopScale gives the desktop's scale factor under the capture view.
    MapPixelRatio(QWidget* window, Setup& setup, std::function<double()> desktopScale);

    int ratio() const { return m_ratio; }

    // Reads the setting and the desktop scale anew; runs `changed` when the ratio changed.
    // A setting that is neither "auto" nor a whole number 1 to 8 raises EConvertError and
    // keeps the ratio.
    void update();

    std::function<void()> changed;

private:
    QWidget* m_window;
    Setup& m_setup;
    std::function<double()> m_desktopScale;
    int m_ratio = 1;
    bool m_advised = false;
};
