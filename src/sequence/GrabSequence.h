// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CaptureImage;
class LiveFollow;
class MapCalibration;
class Recapture;
class ScaleBarReader;
class ScanRun;
class SlotStore;

// The road of a grab: what a grab brings in the subsystems it joins, written once, in the
// order it runs. It connects itself to what the capture tells (directly, so each step runs in
// line with the grab: an error a step raises ends the steps after it, and the handler that
// took the grab reports it); the window only connects grabHandled to its own work.
//
// After every grab (Recapture::grabTaken):
//  1. the calibration: the map's pixel ratio read again, and the zoom link's level read again
//     or the map state set (MapCalibration::grabTaken);
//  2. the scale bar read off the new grab, on its reading thread, and whether the next grab
//     keeps the screen around the view for it (Recapture::setKeepScreen);
//  3. grabHandled, for the window's own work (its newcomer's guide);
//  4. while following the map, a grab taken another way (the camera button, the recapture
//     after a move) gets the live scan of the mode: its circles, drawn on the view, repaint
//     it. While a scan is under way, following's next update comes instead.
// Following's own grab passes steps 1 to 3 as it is taken and gets the live scan once it is
// counted (LiveFollow::liveGrabTaken; so does the first update after following was turned on
// where the picture is as it was). Before the recapture's grab the zoom link is dropped; once
// the map settled while following, the scale bar is read again from around the view.
class GrabSequence : public QObject {
    Q_OBJECT
public:
    GrabSequence(CaptureImage& image, SlotStore& slotStore, MapCalibration& calibration,
                 ScaleBarReader& scaleBar, ScanRun& scanRun, Recapture& recapture, LiveFollow& live,
                 QObject* parent = nullptr);

    // Recapture::aboutToRecapture: the map may have moved beneath the window.
    void recaptureStarting();
    // Recapture::grabTaken: steps 1 to 4.
    void grabTaken();
    // LiveFollow::liveGrabTaken: the live scan.
    void liveGrabTaken();
    // LiveFollow::mapSettled: the scale bar beside the view may have changed.
    void mapSettled();
    // The kinds searched or their radii changed (KindsPanel::searchChanged): once the handler
    // that changed them is done, the current grab's circles go and it is scanned again as a
    // live picture is (ScanRun::rescan; the grid rectangle in grid mode, else the whole view).
    // Many changes in one go bring one scan; a scan under way, which reads the kinds afresh
    // as it goes, is followed by one once it ends; before the first grab there is nothing to
    // scan.
    void searchChanged();

signals:
    // The subsystems hold the new grab (steps 1 and 2); the scan comes after.
    void grabHandled();

private:
    void scan();
    void rescanDue();

    CaptureImage& m_image;
    SlotStore& m_slots;
    MapCalibration& m_calibration;
    ScaleBarReader& m_scaleBar;
    ScanRun& m_scanRun;
    Recapture& m_recapture;
    LiveFollow& m_live;
    bool m_rescanDue = false;
};
