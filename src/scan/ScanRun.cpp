// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ScanRun.h"

#include "calibration/MapCalibration.h"
#include "calibration/MapPixelRatio.h"
#include "capture/CaptureImage.h"
#include "platform/Exceptions.h"
#include "platform/TimerIntervals.h"
#include "scan/CacheMarker.h"
#include "scan/GridRectangle.h"
#include "scan/MatchTuning.h"
#include "scan/ScanEngine.h"
#include "settings/SettingsFile.h"
#include "templates/SlotStore.h"
#include "templates/SlotTable.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <utility>

static_assert(MaxToleranceSetting == MaxTolerance, "the setting's range is the match's");

namespace {

// The positions from (x - radius, y - radius) to (x + radius, y + radius), computed without
// overflow and cut to the positions whose 16 x 16 window touches the capture: a position
// beyond them cannot match, so a huge radius scans what there is instead of spending a column
// pump on every column of the square. A negative radius gives no positions.
ScanRegion squareRegion(int x, int y, int radius, const QSize& capture) {
    const auto cut = [](int64_t from, int64_t to, int size) {
        const int64_t first = std::max<int64_t>(from, -(TemplateSide - 1));
        const int64_t last = std::min<int64_t>(to, std::max(size, 0) - 1);
        return std::pair<int, int>(int(first), int(std::max(last, first - 1)));
    };
    const auto [x0, x1] = cut(int64_t(x) - radius, int64_t(x) + radius, capture.width());
    const auto [y0, y1] = cut(int64_t(y) - radius, int64_t(y) + radius, capture.height());
    return {x0, x1, y0, y1};
}

} // namespace

// While a scan runs, scanning() holds; scanningChanged tells when the outermost scan starts
// and ends, also an end by an error. A scan run from the events another handles (a pointer
// pause during a region scan) tells neither.
class ScanRun::Running {
public:
    explicit Running(ScanRun& run) : m_run(run), m_outermost(!run.m_scanning) {
        if (!m_outermost)
            return;
        m_run.m_scanning = true;
        emit m_run.scanningChanged(true);
    }
    ~Running() {
        if (!m_outermost)
            return;
        m_run.m_scanning = false;
        emit m_run.scanningChanged(false);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    ScanRun& m_run;
    const bool m_outermost;
};

// The window as the scan engine sees it. Events are handled, and the scan line moved to the
// column being scanned, at most once per display frame: the columns between two pumps are
// scanned without a pause, since nothing they draw could be seen before the next frame. The
// circles of those columns read the settings file once between them (SettingsFile::OneRead):
// the file as it is then.
class ScanRun::Host : public ScanHost {
public:
    // pumps: whether events are handled during the scan at all.
    Host(ScanRun& run, bool pumps)
        : m_run(run), m_pumps(pumps), m_pumpInterval(pumps ? run.pumpInterval() : 0) {
        m_sincePump.start();
        m_oneRead.emplace(run.m_settings);
    }

    const QImage& capture() override { return m_run.m_image.grab(); }
    const Bitmap& slotTemplate(Slot slot) override { return m_run.m_slots.templateOf(slot); }
    const QImage& slotWholeIcon(Slot slot) override { return m_run.m_slots.wholeIconOf(slot); }
    bool slotSearched(Slot slot) override { return m_run.m_slots.searched(slot); }
    void iconKinds(std::vector<Slot>& kinds) override {
        const QList<Slot> held = m_run.m_slots.kinds();
        kinds.assign(held.begin(), held.end());
    }
    void columnStarted(int x) override { m_column = x; }
    void hit(Slot slot, int x, int y) override {
        if (isZoomSlot(slot)) {
            // The zoom link may show a message, and so handle events: not held then.
            m_oneRead.reset();
            m_run.m_calibration.linkZoom(x, y);
            m_oneRead.emplace(m_run.m_settings);
        } else
            m_run.m_marker.markCache(x, y, m_run.m_slots.radiusOf(slot));
    }
    bool columnDone() override {
        if (!m_pumps || m_sincePump.elapsed() < m_pumpInterval)
            return true;
        showColumn();
        // Between pumps the settings file is read once for all hits; while events are
        // handled it is not held.
        m_oneRead.reset();
        QCoreApplication::processEvents();
        m_oneRead.emplace(m_run.m_settings);
        m_sincePump.restart();
        ++m_run.m_lastPumps;
        // Only the region scan modes can be stopped: there "Start scan" is enabled.
        return !(m_run.m_mode != ScanMode::Pointer && m_run.m_stopRequested);
    }

    // The scan line over the column being scanned (or the last one scanned).
    void showColumn() { emit m_run.scanLineMoved(m_column); }

private:
    ScanRun& m_run;
    const bool m_pumps;
    const int m_pumpInterval; // worked out once per scan: it asks the screen
    QElapsedTimer m_sincePump;
    int m_column = 0;
    std::optional<SettingsFile::OneRead> m_oneRead;
};

ScanRun::ScanRun(CaptureImage& image, GridRectangle& grid, SlotStore& slotStore,
                 CacheMarker& marker, MapCalibration& calibration, SettingsFile& settings,
                 const MapPixelRatio& pixelRatio, QObject* parent)
    : QObject(parent), m_image(image), m_grid(grid), m_slots(slotStore), m_marker(marker),
      m_calibration(calibration), m_settings(settings), m_pixelRatio(pixelRatio) {
    m_pointerPause.setSingleShot(true);
    m_pointerPause.setTimerType(Qt::PreciseTimer);
    m_pointerPause.setInterval(PointerPauseMs);
}

void ScanRun::setMode(ScanMode mode) {
    m_mode = mode;
    emit modeChanged(mode);
}

void ScanRun::showScanLine(int top, int height) {
    emit scanLineShown(top, height);
    m_stopRequested = false;
}

void ScanRun::endScan() {
    emit scanLineHidden();
    m_stopRequested = true;
    emit stoppable(false);
}

void ScanRun::scanArea(int x, int y, int radius, int margin, bool stopAtFirst, bool zoomMode) {
    ScanRegion region{};
    if (radius == -1 && m_mode == ScanMode::Grid) {
        const QRect grid = m_grid.captureArea();
        region = {grid.left(), grid.right(), grid.top(), grid.bottom()};
        showScanLine(grid.top(), grid.height());
    } else if (radius == -1) {
        const QSize view = m_image.viewArea();
        region = {0, view.width() - 1, 0, view.height() - 1};
        showScanLine(0, view.height());
    } else {
        region = squareRegion(x, y, radius, m_image.grab().size());
    }

    const bool whole = scan(region, margin, stopAtFirst, zoomMode, true);
    if (whole && radius == -1 && !zoomMode && !stopAtFirst)
        emit regionScanned(QRect(QPoint(region.x0, region.y0), QPoint(region.x1, region.y1)));
}

void ScanRun::scanLive() {
    ScanRegion region{};
    if (m_mode == ScanMode::Grid) {
        const QRect grid = m_grid.captureArea();
        region = {grid.left(), grid.right(), grid.top(), grid.bottom()};
    } else {
        const QSize view = m_image.viewArea();
        region = {0, view.width() - 1, 0, view.height() - 1};
    }
    if (scan(region, ScanMargin, false, false, false))
        emit regionScanned(QRect(QPoint(region.x0, region.y0), QPoint(region.x1, region.y1)));
}

void ScanRun::rescan() {
    m_marker.clearCircles();
    scanLive();
}

bool ScanRun::scan(const ScanRegion& region, int margin, bool stopAtFirst, bool zoomMode,
                   bool pumps) {
    ScanOptions options{margin, stopAtFirst, zoomMode};
    // The tolerance, the pixel ratio and the circles up to the first pump read the settings
    // file once.
    std::optional<SettingsFile::OneRead> reading(std::in_place, m_settings);
    // A tolerance the settings refuse is reported once the scan, an exact one, is over.
    std::exception_ptr refused;
    try {
        options.tolerance = parseTolerance(m_settings.text(SettingKey::Tolerance));
    } catch (const EConvertError&) {
        refused = std::current_exception();
    }
    options.pixelRatio = std::max(1, m_pixelRatio.ratio());
    options.iconSpan = IconSide * options.pixelRatio;

    const Running running(*this);
    m_lastPumps = 0;
    Host host(*this, pumps);
    reading.reset(); // the host holds it on
    try {
        scanRegion(region, options, host);
    } catch (...) {
        // A failing hit must not leave the scan line and the stop button standing.
        if (pumps)
            endScan();
        throw;
    }
    // A pumping scan stopped by the user ends with the stop asked for.
    const bool whole = !pumps || !m_stopRequested;
    if (pumps) {
        host.showColumn();
        endScan();
    }
    if (refused)
        std::rethrow_exception(refused);
    return whole;
}

int ScanRun::pumpInterval() const {
    if (m_pumpIntervalMs >= 0)
        return m_pumpIntervalMs;
    const double rate = m_refreshRate ? m_refreshRate() : 0.0;
    const double hz = rate >= 1 ? rate : 60.0;
    return std::max(1, static_cast<int>(1000.0 / hz));
}

void ScanRun::startRegionScan() {
    emit stoppable(true);
    scanArea(0, 0, -1, ScanMargin, false, false);
}

void ScanRun::stop() {
    emit stoppable(false);
    emit scanLineHidden();
    m_stopRequested = true;
}

void ScanRun::pointerMoved(int x, int y) {
    // Restart the debounce: the pointer scan follows a pause in the moves.
    m_pointerPause.start();
    m_pointer = QPoint(x, y);
}

void ScanRun::pointerPaused() {
    m_pointerPause.stop();
    scanArea(m_pointer.x() - 7, m_pointer.y() - 7, m_mouseScanRadius, ScanMargin, true,
             m_calibration.mapUnknown());
}
