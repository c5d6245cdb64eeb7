// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QObject>
#include <QPoint>
#include <QTimer>

class CacheMarker;
class CaptureImage;
class GridRectangle;
class MapCalibration;
class MapPixelRatio;
class SettingsFile;
class SlotStore;
struct ScanRegion;

// The three ways of scanning: around the mouse pointer as it pauses, the grid rectangle or
// the whole capture view on "Start scan".
enum class ScanMode { Pointer, Grid, Full };

// Runs the scans: the region scan of "Start scan" (the grid rectangle or the whole capture
// view, column by column, the scan line showing progress and the stop button ending it) and
// the pointer scan, a small square around the pointer that follows a pause of
// PointerPauseMs in the pointer's moves over the capture view. Hits of the cache icons get their
// safety circles; a hit of the zoom template makes the zoom link.
class ScanRun : public QObject {
    Q_OBJECT
public:
    ScanRun(CaptureImage& image, GridRectangle& grid, SlotStore& slotStore, CacheMarker& marker,
            MapCalibration& calibration, SettingsFile& settings, const MapPixelRatio& pixelRatio,
            QObject* parent = nullptr);

    // The mode; "Start scan" serves the region modes only.
    ScanMode mode() const { return m_mode; }
    void setMode(ScanMode mode);

    // One scan, as the window's ScanArea: radius -1 scans the region of the mode, any other
    // value the square of positions from (x - radius, y - radius) to (x + radius, y + radius).
    // margin is the untested border of the templates; stopAtFirst makes a hit skip the other
    // slots at its position (icons) or the rest of its column (zoom); zoomMode searches the
    // zoom template only. The setting tolerance, read at every scan, chooses the exact match (0)
    // or the tolerant one; one it refuses raises EConvertError once the scan, an exact one, is
    // over. A tolerant match counts as one icon with its neighbours as far as half an icon at
    // the map's pixel ratio. Events are handled between columns, at most once per display
    // frame (see setPumpInterval); the scan line shows the column of the last pump and, once
    // the scan is over, its last column.
    void scanArea(int x, int y, int radius, int margin, bool stopAtFirst, bool zoomMode);

    void startRegionScan(); // "Start scan"
    // The scan of a live picture: the grid rectangle in grid mode, else the whole capture
    // view, in one go: no scan line, no stop button, no events handled, so the picture is
    // shown once, with all its circles.
    void scanLive();
    // The kinds searched or their radii changed: the circles of the current grab go and the
    // scan of a live picture runs over it again.
    void rescan();
    // Whether a scan runs now (one that handles events may let other handlers run);
    // scanningChanged tells when it turns, for the outermost scan only. It is also told while
    // an error ends a scan, so what it is connected to must not throw.
    bool scanning() const { return m_scanning; }
    void stop(); // the stop button

    // How long a scan runs between two rounds of event handling: by default one frame of the
    // display (16 ms at 60 Hz, the refresh rate from setRefreshRate); 0 handles events after
    // every column.
    int pumpInterval() const;
    void setPumpInterval(int ms) { m_pumpIntervalMs = ms; }
    void setRefreshRate(std::function<double()> hz) { m_refreshRate = std::move(hz); }
    // How often the last scan handled events.
    int lastPumps() const { return m_lastPumps; }

    // The stop flag: set by the stop button (and when a scan ends), cleared when a region scan
    // starts. A region scan ends at the next pump once it is set, in the region scan modes.
    bool stopRequested() const { return m_stopRequested; }

    // The pointer moved to (x, y) over the capture view in pointer-scan mode: the pointer
    // scan follows the next pause.
    void pointerMoved(int x, int y);
    void pointerPaused();
    QPoint lastPointer() const { return m_pointer; }
    // The pointer pause, single-shot (see TimerIntervals.h).
    QTimer& pointerPauseTimer() { return m_pointerPause; }

    // Half the side of the pointer scan's square of positions.
    int mouseScanRadius() const { return m_mouseScanRadius; }
    void setMouseScanRadius(int radius) { m_mouseScanRadius = radius; }

signals:
    void modeChanged(ScanMode mode);
    // The stop button shows while a region scan may be stopped.
    void stoppable(bool canStop);
    // The scan line: shown over the rows top to top + height - 1 of a region scan, moved to
    // a capture column as the scan goes, hidden when the scan ends.
    void scanLineShown(int top, int height);
    void scanLineMoved(int column);
    void scanLineHidden();
    void scanningChanged(bool scanning);
    // A region scan (the grid rectangle or the whole view, of "Start scan" or of a live
    // picture) went over every scan position of `positions`; a stopped one does not tell.
    void regionScanned(const QRect& positions);

private:
    class Host;
    class Running;
    void showScanLine(int top, int height);
    // True when the scan went over the whole region (it was not stopped).
    bool scan(const ScanRegion& region, int margin, bool stopAtFirst, bool zoomMode, bool pumps);
    void endScan();

    CaptureImage& m_image;
    GridRectangle& m_grid;
    SlotStore& m_slots;
    CacheMarker& m_marker;
    MapCalibration& m_calibration;
    SettingsFile& m_settings;
    const MapPixelRatio& m_pixelRatio;
    QTimer m_pointerPause;
    std::function<double()> m_refreshRate;
    ScanMode m_mode = ScanMode::Pointer;
    bool m_stopRequested = true;
    QPoint m_pointer;
    int m_mouseScanRadius = 0;
    int m_pumpIntervalMs = -1; // one display frame
    int m_lastPumps = 0;
    bool m_scanning = false;
};
