// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calibration/MapCalibration.h"
#include "calibration/MapPixelRatio.h"
#include "calibration/MapScale.h"
#include "calibration/ScaleBarReader.h"
#include "capture/CaptureImage.h"
#include "capture/LiveFollow.h"
#include "capture/Recapture.h"
#include "export/EditorLaunch.h"
#include "platform/ErrorReport.h"
#include "scan/CacheMarker.h"
#include "scan/GridRectangle.h"
#include "scan/ScanRun.h"
#include "sequence/GrabSequence.h"
#include "settings/SettingsFile.h"
#include "support/MemoryScreenSource.h"
#include "support/ScriptedTextReader.h"
#include "support/TestAppDir.h"
#include "templates/IconPanel.h"
#include "templates/IconPick.h"
#include "templates/SlotStore.h"

#include <QWidget>

// The text engine of the owners' scale bar reader: it reads nothing.
inline ScaleBarReader::TextReaderFactory blankTextReader() {
    return [] { return std::make_unique<ScriptedTextReader>(QStringList()); };
}

// The owners of the program's state for one program folder, made and tied together as the
// window makes them, without the program's window: the capture view is 819 x 545 at client
// column 33, the grid rectangle and the zoom marker as the design places them. The capture
// grabs a screen held in memory beneath a plain window laid out as the program's (not shown
// unless a test shows it); the scale bar reader's text engine reads nothing. The timers run
// their handlers under the error report, as the window's do.
struct Owners {
    static constexpr int ViewLeft = 33;

    explicit Owners(const QByteArray& ini = QByteArray()) {
        if (!ini.isNull())
            dir.writeIni(ini);
        settings.setFolder(ProgramFolder::ofProgramFile(dir.exeName()));
        window.resize(852, 545);
        view->setGeometry(ViewLeft, 0, 819, 545);
        image.setViewArea(QSize(819, 545));
        // What start-up sets from the default settings.
        scale.setScaleMeters(200);
        grid.setGridHandle(50);
        scanRun.setMouseScanRadius(10);
        QObject::connect(&calibration, &MapCalibration::zoomLevelRead, &scale,
                         &MapScale::chooseStep);
        QObject::connect(&scanRun.pointerPauseTimer(), &QTimer::timeout,
                         guarded([this] { scanRun.pointerPaused(); }));
        QObject::connect(&panel.autoHideTimer(), &QTimer::timeout,
                         guarded([this] { panel.autoHideElapsed(); }));
        QObject::connect(&recapture.recaptureDelay(), &QTimer::timeout,
                         guarded([this] { recapture.recaptureDue(); }));
        QObject::connect(&recapture.heartbeatTimer(), &QTimer::timeout,
                         guarded([this] { recapture.heartbeat(); }));
        QObject::connect(&live.updateTimer(), &QTimer::timeout,
                         guarded([this] { live.updateDue(); }));
        QObject::connect(&live.settleTimer(), &QTimer::timeout,
                         guarded([this] { live.settledDue(); }));
        scaleBar.setScreenAround([this] { return recapture.screenAround(); });
        recapture.setKeepScreen(true);
    }

    TestAppDir dir;
    SettingsFile settings;
    CaptureImage image;
    SlotStore slotStore{settings};
    double desktopScale = 1.0;
    MapPixelRatio pixelRatio{settings, [this] { return desktopScale; }};
    MapScale scale{pixelRatio};
    CacheMarker marker{image, settings, scale};
    MapCalibration calibration{image, settings, pixelRatio, QSize(36, 36), ViewLeft};
    GridRectangle grid{QRect(152, 38, 353, 299), ViewLeft};
    IconPick pick{slotStore, image};
    IconPanel panel{slotStore, pick};
    ScanRun scanRun{image, grid, slotStore, marker, calibration, settings, pixelRatio};
    EditorLauncher editors;
    MemoryScreenSource screen;
    QWidget window;
    QWidget* view = new QWidget(&window); // the capture view; the window owns it
    Recapture recapture{window, *view, screen, image};
    LiveFollow live{window, *view, screen, recapture, settings};
    ScaleBarReader scaleBar{settings, blankTextReader};
    GrabSequence sequence{image, slotStore, calibration, scaleBar, scanRun, recapture, live};
};
