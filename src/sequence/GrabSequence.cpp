// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequence/GrabSequence.h"

#include "calibration/MapCalibration.h"
#include "calibration/ScaleBarReader.h"
#include "capture/CaptureImage.h"
#include "capture/LiveFollow.h"
#include "capture/Recapture.h"
#include "platform/ErrorReport.h"
#include "scan/ScanRun.h"
#include "templates/SlotStore.h"

#include <QTimer>

GrabSequence::GrabSequence(CaptureImage& image, SlotStore& slotStore, MapCalibration& calibration,
                           ScaleBarReader& scaleBar, ScanRun& scanRun, Recapture& recapture,
                           LiveFollow& live, QObject* parent)
    : QObject(parent), m_image(image), m_slots(slotStore), m_calibration(calibration),
      m_scaleBar(scaleBar), m_scanRun(scanRun), m_recapture(recapture), m_live(live) {
    connect(&recapture, &Recapture::aboutToRecapture, this, &GrabSequence::recaptureStarting);
    connect(&recapture, &Recapture::grabTaken, this, &GrabSequence::grabTaken);
    connect(&live, &LiveFollow::liveGrabTaken, this, &GrabSequence::liveGrabTaken);
    connect(&live, &LiveFollow::mapSettled, this, &GrabSequence::mapSettled);
    // A scan under way holds the live update back.
    connect(&scanRun, &ScanRun::scanningChanged, &live, &LiveFollow::setBusy);
    // A rescan held back by a scan under way comes once it is over (told also while an error
    // ends a scan: nothing is done here but to ask for it).
    connect(&scanRun, &ScanRun::scanningChanged, this, [this](bool scanning) {
        if (!scanning && m_rescanDue)
            QTimer::singleShot(0, this, guarded([this] { rescanDue(); }));
    });
    // Every beat ends with the map state shown.
    connect(&recapture, &Recapture::beat, &calibration, &MapCalibration::showMapState);
}

void GrabSequence::recaptureStarting() {
    m_calibration.dropLink();
}

void GrabSequence::grabTaken() {
    m_calibration.grabTaken(m_slots.autoZoom());
    m_scaleBar.read(m_image.grab());
    // A grab with the window hidden reads the whole screen only for the scale bar.
    m_recapture.setKeepScreen(m_scaleBar.reading());
    emit grabHandled();
    if (m_live.scanGrabNow())
        scan();
}

void GrabSequence::liveGrabTaken() {
    scan();
}

void GrabSequence::mapSettled() {
    m_scaleBar.readAround();
}

// The scan of the mode over the live picture, in one go; its circles repaint the view.
void GrabSequence::scan() {
    m_scanRun.scanLive();
}

void GrabSequence::searchChanged() {
    if (m_rescanDue)
        return;
    m_rescanDue = true;
    QTimer::singleShot(0, this, guarded([this] { rescanDue(); }));
}

void GrabSequence::rescanDue() {
    if (!m_rescanDue || m_scanRun.scanning())
        return;
    m_rescanDue = false;
    if (!m_recapture.notCaptured())
        m_scanRun.rescan();
}
