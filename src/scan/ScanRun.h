#pragma once

#include <QRect>

class GridRectangle;
class CaptureView;
class MapCalibration;
class QWidget;
class SafetyCircles;
class SlotStore;
class SpeedButton;
class Timer;

// Runs the scans: the region scan of "Start scan" (the grid rectangle or the whole capture
// view, column by column, the scan line showing progress and the stop button ending it) and
// the pointer scan, a small square around the pointer that follows a 2 ms pause in the
// pointer's moves over the capture view. Hits of the cache icons get their safety circles;
// a hit of the zoom template makes the zoom link.
class ScanRun {
public:
    struct Controls {
        CaptureView* view;        // the capture view
        QWidget* scanLine;        // the 9-pixel frame that shows the column being scanned
        SpeedButton* stopButton;  // shown while a region scan runs
        SpeedButton* startButton; // enabled exactly in the region scan modes
        SpeedButton* gridMode;
        Timer* pointerPause; // the pointer scan's 2 ms debounce
    };
    ScanRun(const Controls& controls, GridRectangle& grid, SlotStore& slotStore,
            SafetyCircles& circles, MapCalibration& calibration);

    // One scan, as the window's ScanArea: Radius -1 scans the region of the mode, any other
    // value the square of positions from (X - Radius, Y - Radius) to (X + Radius, Y + Radius).
    // Margin is the untested border of the templates; StopAtFirst makes a hit skip the other
    // slots at its position (icons) or the rest of its column (zoom); ZoomMode searches the
    // zoom template only. Events are handled between columns, at most once per display
    // frame (see setPumpInterval); the scan line shows the column of the last pump and, once
    // the scan is over, its last column.
    void scanArea(int x, int y, int radius, int margin, bool stopAtFirst, bool zoomMode);

    void startRegionScan(); // "Start scan"
    void stop();            // the stop button

    // How long a scan runs between two rounds of event handling: by default one frame of the
    // view's screen (16 ms at 60 Hz); 0 handles events after every column.
    int pumpInterval() const;
    void setPumpInterval(int ms) { m_pumpIntervalMs = ms; }
    // How often the last scan handled events.
    int lastPumps() const { return m_lastPumps; }

    // The stop flag: set by the stop button (and when a scan ends), cleared when a region scan
    // starts. A region scan ends at the next pump once it is set, in the region scan modes.
    bool stopRequested() const { return m_stopRequested; }

    // The pointer moved to (x, y) over the capture view in pointer-scan mode: the pointer
    // scan follows the next 2 ms pause.
    void pointerMoved(int x, int y);
    void pointerPaused();
    QPoint lastPointer() const { return {m_mouseX, m_mouseY}; }

    // Half the side of the pointer scan's square of positions.
    int mouseScanRadius() const { return m_mouseScanRadius; }
    void setMouseScanRadius(int radius) { m_mouseScanRadius = radius; }

private:
    class Host;
    void showScanLine(int top, int height);
    void endScan();

    Controls m_c;
    GridRectangle& m_grid;
    SlotStore& m_slots;
    SafetyCircles& m_circles;
    MapCalibration& m_calibration;
    bool m_stopRequested = true;
    int m_mouseX = 0;
    int m_mouseY = 0;
    int m_mouseScanRadius = 0;
    int m_pumpIntervalMs = -1; // one display frame
    int m_lastPumps = 0;
};
