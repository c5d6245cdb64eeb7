// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QObject>
#include <QString>

class SettingsFile;

// The map's pixel ratio in use (see PixelRatioChoice.h): read from the setting pixelratio and
// the desktop's scale under the capture view at every grab. When "auto" meets a fractional
// desktop scale, the user is told once per start how to have the map drawn 1:1.
class MapPixelRatio : public QObject {
    Q_OBJECT
public:
    // desktopScale gives the desktop's scale factor under the capture view.
    MapPixelRatio(SettingsFile& settings, std::function<double()> desktopScale,
                  QObject* parent = nullptr);

    int ratio() const { return m_ratio; }

    // Reads the setting and the desktop scale anew. A setting that is neither "auto" nor a
    // whole number 1 to 8 raises EConvertError and keeps the ratio.
    void update();

signals:
    void ratioChanged(int ratio);
    // The advice to draw the map 1:1, once per start.
    void advice(const QString& text);

private:
    SettingsFile& m_settings;
    std::function<double()> m_desktopScale;
    int m_ratio = 1;
    bool m_advised = false;
};
