// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/MapCalibration.h"

#include "calibration/MapPixelRatio.h"
#include "calibration/MapView.h"
#include "calibration/ZoomLink.h"
#include "capture/CaptureImage.h"
#include "settings/SettingsFile.h"

#include <QFontMetrics>
#include <QPainter>

// Keeps a marker on the map's zoom control and works out the zoom level and the kind of view from
// pixels of the grab. linkZoom places the marker and runs readZoomLevel, which grabTaken repeats
// while the link holds; a mark found there has isMapView choose the title. The marker must be
// placed before a level is read, since the probe positions come from it. Results leave as signals.
MapCalibration::MapCalibration(CaptureImage& image, SettingsFile& settings,
                               MapPixelRatio& pixelRatio, const QSize& markerSize, int viewLeft,
                               QObject* parent)
    : QObject(parent), m_image(image), m_settings(settings), m_pixelRatio(pixelRatio),
      m_markerSize(markerSize), m_viewLeft(viewLeft) {}

void MapCalibration::setState(MapState state) {
    // The marker shows only while linked, so a change between Off and Unknown sends no signal.
    const bool wasLinked = linked();
    m_state = state;
    if (wasLinked != linked())
        emit markerChanged(linked(), m_marker);
}

void MapCalibration::setMapUnknown(bool unknown) {
    if (unknown)
        setState(MapState::Unknown);
    else if (m_state == MapState::Unknown)
        setState(MapState::Off);
}

// A reading that fails leaves the state as it was: no link is half made.
void MapCalibration::linkZoom(int x, int y) {
    const MapState before = m_state;
    m_marker = QRect(zoomMarkerPosition(m_viewLeft, x, y, m_markerSize), m_markerSize);
    // Set directly and not through setState, so that markerChanged also goes out when the state
    // was already Linked and only the marker has moved.
    m_state = MapState::Linked;
    emit markerChanged(true, m_marker);
    try {
        readZoomLevel();
    } catch (...) {
        // setState hides the marker again when the earlier state was not Linked.
        setState(before);
        throw;
    }
}

void MapCalibration::readZoomLevel() {
    const int ratio = m_pixelRatio.ratio();
    const ZoomProbe probe = zoomProbe(m_marker, m_viewLeft, ratio);
    const int c = probe.column;
    for (int r = probe.firstRow; r < probe.firstRow + probe.rows; ++r) {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        splitColor(pixelColor(m_image.grab(), c, r), red, green, blue);
        if (red != 127 || green != 127 || blue != 127)
            continue;
        // The scan goes on after a hit: with several matching rows, the last supported level is
        // the one that listeners are left with.
        const int level = zoomLevelAt(r - probe.firstRow, ratio);
        emit titleChanged(isMapView() ? tr("Ringwacht (kaart)") : tr("Ringwacht (satteliet)"));
        if (level > MaxSupportedZoomLevel) {
            emit warning(tr("Zoomlevel %1 wordt niet ondersteund").arg(level));
            continue;
        }
        emit zoomLevelRead(level);
        QImage& view = m_image.view();
        // The red mark widens with the ratio: at 2 it runs from c - 4 to c + 4, nine pixels.
        // valid() skips those outside the view.
        for (int dx = -2 * ratio; dx <= 2 * ratio; ++dx) {
            if (view.valid(c + dx, r))
                view.setPixel(c + dx, r, qRgb(255, 0, 0));
        }
        m_image.viewDrawn(QRect());
    }
}

void MapCalibration::splitColor(TColor color, uint8_t& r, uint8_t& g, uint8_t& b) {
    // Red sits in the third byte and blue in the lowest; the casts drop the higher bits. 0xFF8000
    // gives 255, 128, 0.
    r = uint8_t(color >> 16);
    g = uint8_t(color >> 8);
    b = uint8_t(color);
}

// Adds up the colour changes along each probe row; a sum below the MapThreshhold setting means
// map, and a sum equal to it already means satellite.
bool MapCalibration::isMapView() {
    // debug is asked for every probed pixel; one classification reads the file once.
    const SettingsFile::OneRead oneRead(m_settings);
    const QImage& grab = m_image.grab();
    QImage& view = m_image.view();
    const MapViewProbe probe = mapViewProbe(grab.height(), m_marker);
    const auto debug = [this] { return m_settings.flag(SettingKey::Debug); };
    int sum = 0;
    for (int y : probe.rows)
        sum += countColorChanges(grab, view, probe.x0, y, MapProbeLength, debug);
    if (debug() && !view.isNull()) {
        QPainter p(&view);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
        p.setPen(Qt::black);
        p.setFont(m_debugFont);
        const QFontMetrics metrics(m_debugFont);
        p.drawText(QPoint(probe.x0, probe.rows.back() + metrics.ascent()),
                   QStringLiteral("colorcount = %1").arg(sum));
    }
    m_image.viewDrawn(QRect());
    return sum < m_settings.integer(SettingKey::MapThreshhold);
}

// The ratio is updated first because readZoomLevel scales its probe by it. When update raises on a
// bad setting, the state stays as it was.
void MapCalibration::grabTaken(bool autoZoom) {
    m_pixelRatio.update();
    if (linked())
        readZoomLevel(); // the link holds: read the level again from the new grab
    else
        setState(autoZoom ? MapState::Unknown : MapState::Off);
}

void MapCalibration::dropLink() {
    if (linked())
        setState(MapState::Off);
}

void MapCalibration::showMapState() {
    if (mapUnknown()) {
        m_indicatorBright = !m_indicatorBright;
        emit mapStateShown(m_state, m_indicatorBright);
        emit titleChanged(tr("Ringwacht (map onbekend)"));
        emit pointerModeNeeded();
    } else {
        // Back to bright, so that the next blink starts with the dark phase.
        m_indicatorBright = true;
        emit mapStateShown(m_state, m_indicatorBright);
    }
}
