#include "calibration/MapCalibration.h"

#include "app/Setup.h"
#include "calibration/MapPixelRatio.h"
#include "calibration/MapView.h"
#include "calibration/ZoomLink.h"
#include "capture/CaptureView.h"
#include "platform/controls/Hints.h"
#include "platform/controls/MessageDialog.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QSlider>

MapCalibration::MapCalibration(const Controls& controls, Setup& setup, MapPixelRatio& pixelRatio,
                               std::function<void()> pointerModeForced)
    : m_c(controls), m_setup(setup), m_pixelRatio(pixelRatio),
      m_pointerModeForced(std::move(pointerModeForced)) {}

MapCalibration::~MapCalibration() {
    // The help cursor is application-wide: do not leave it behind.
    if (m_helpCursorShown)
        QGuiApplication::restoreOverrideCursor();
}

bool MapCalibration::linked() const {
    return !m_c.marker->isHidden();
}

void MapCalibration::linkZoom(int x, int y) {
    m_c.marker->move(zoomMarkerPosition(m_c.view->x(), x, y, m_c.marker->size()));
    m_c.marker->show();
    m_c.marker->raise();
    readZoomLevel();
    m_mapUnknown = false;
}

void MapCalibration::readZoomLevel() {
    const int ratio = m_pixelRatio.ratio();
    const ZoomProbe probe = zoomProbe(m_c.marker->geometry(), m_c.view->x(), ratio);
    const int c = probe.column;
    for (int r = probe.firstRow; r < probe.firstRow + probe.rows; ++r) {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        splitColor(pixelColor(m_c.view->grab(), c, r), red, green, blue);
        if (red != 127 || green != 127 || blue != 127)
            continue;
        const int level = zoomLevelAt(r - probe.firstRow, ratio);
        m_c.window->setWindowTitle(isMapView() ? QStringLiteral("Ringwacht (kaart)")
                                               : QStringLiteral("Ringwacht (satteliet)"));
        if (level > MaxSupportedZoomLevel) {
            showWarningMessage(m_c.window,
                               QStringLiteral("Zoomlevel %1 wordt niet ondersteund").arg(level));
            continue;
        }
        m_c.scaleBar->setValue(level);
        QImage& view = m_c.view->picture();
        for (int dx = -2 * ratio; dx <= 2 * ratio; ++dx) {
            if (view.valid(c + dx, r))
                view.setPixel(c + dx, r, qRgb(255, 0, 0));
        }
        m_c.view->update();
    }
}

void MapCalibration::splitColor(TColor color, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = uint8_t(color >> 16);
    g = uint8_t(color >> 8);
    b = uint8_t(color);
}

bool MapCalibration::isMapView() {
    // debug is asked for every probed pixel; one classification reads the file once.
    const Setup::Action oneRead(m_setup);
    const QImage& grab = m_c.view->grab();
    QImage& view = m_c.view->picture();
    const MapViewProbe probe = mapViewProbe(grab.height(), m_c.marker->geometry());
    const auto debug = [this] { return m_setup.flag(Setup::Key::Debug); };
    int sum = 0;
    for (int y : probe.rows)
        sum += countColorChanges(grab, view, probe.x0, y, MapProbeLength, debug);
    if (debug() && !view.isNull()) {
        QPainter p(&view);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
        p.setPen(Qt::black);
        const QFontMetrics metrics(m_c.window->font());
        p.drawText(QPoint(probe.x0, probe.rows.back() + metrics.ascent()),
                   QStringLiteral("colorcount = %1").arg(sum));
    }
    m_c.view->update();
    return sum < m_setup.integer(Setup::Key::MapThreshhold);
}

void MapCalibration::grabTaken(bool autoZoom) {
    m_pixelRatio.update();
    if (linked())
        readZoomLevel(); // the link holds: read the level again from the new grab
    else
        m_mapUnknown = autoZoom;
}

void MapCalibration::dropLink() {
    m_c.marker->hide();
}

void MapCalibration::showMapState() {
    const bool isLinked = linked();
    QPalette palette = m_c.scaleLabel->palette();
    palette.setColor(QPalette::WindowText, isLinked ? QColor(255, 0, 0) : QColor(128, 128, 128));
    m_c.scaleLabel->setPalette(palette);
    m_c.scaleBar->setVisible(!isLinked);

    if (m_mapUnknown) {
        if (!m_helpCursorShown) {
            QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
            m_helpCursorShown = true;
        }
        m_c.window->setWindowTitle(QStringLiteral("Ringwacht (map onbekend)"));
        Shape& indicator = *m_c.zoomIndicator;
        indicator.setBrush(indicator.brush() == QColor(255, 0, 0) ? QColor(128, 0, 0)
                                                                  : QColor(255, 0, 0));
        if (!m_c.pointerMode->down()) {
            m_c.pointerMode->setDown(true);
            m_pointerModeForced();
        }
        setHint(m_c.zoomSlot,
                QStringLiteral("Google Maps autozoom is niet gekoppeld. Beweeg de muis naar het "
                               "'+' teken van Google Maps zoom"),
                true);
    } else {
        if (m_helpCursorShown) {
            QGuiApplication::restoreOverrideCursor();
            m_helpCursorShown = false;
        }
        m_c.zoomIndicator->setBrush(QColor(255, 0, 0));
        setHint(m_c.zoomSlot, QStringLiteral("Google Maps autozoom"), true);
    }
}
