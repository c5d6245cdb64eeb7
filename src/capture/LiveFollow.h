// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/ScreenSource.h"

#include <functional>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <vector>

class Recapture;
class SettingsFile;
class QWidget;

// "Volg de kaart": the capture view follows the map live. While it is on, the view lets the
// mouse and the wheel through to the window beneath (the toolbar and the frame still take
// them, and so do the overlays shown over the view: see addOverlay), and every change the screen
// source reports beneath the view brings a grab read beneath the window (never hidden), after
// which liveGrabTaken asks for the live scan.
//
// Changes are not queued: however many arrive while a grab or a scan is under way, they bring
// one update after it, of the screen as it is then. The setting "live" keeps the state; it is
// read at start (a missing key is not written then) and written when the state changes.
//
// Once the map has settled after a change over the view (see LiveSettleMs), mapSettled is
// told: what lies outside the view, such as the map's scale bar, has taken its new state by
// then, though no change over the view reports it.
//
// Its signals are meant for direct connections, which run in line: an error a connected slot
// raises ends the update.
class LiveFollow : public QObject {
    Q_OBJECT
public:
    LiveFollow(QWidget& window, QWidget& view, ScreenSource& screen, Recapture& recapture,
               SettingsFile& settings);
    ~LiveFollow() override;

    // A scan is under way (one that handles events lets the update's timer run): the update
    // waits until it is over.
    bool busy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }

    // Whether the screen source can follow live, and why not.
    ScreenSource::LiveSupport support() const { return m_screen.liveSupport(); }

    bool isOn() const { return m_on; }
    // Turns following on or off and writes "live". On where the source cannot follow does
    // nothing.
    void setOn(bool on);
    // The state the setting keeps, taken at start once the window is shown.
    void restore();

    // A widget of the window that may lie over the view and takes input while shown (the
    // icon panel, the grid rectangle): the part of it that `takesInput` gives (in the
    // overlay's own coordinates; by default all of it) is cut out of the input hole while
    // it is visible and not transparent for the mouse. Its showing, hiding, moving and
    // resizing set the hole anew.
    void addOverlay(QWidget& overlay, std::function<QRegion()> takesInput = {});
    // The area of the window that lets input through while on (window coordinates): the
    // view less the overlays that take it; empty while off or while the view takes input.
    QRegion inputHole() const;

    // While a pick or a hand measurement waits for a click on the view, the view takes the
    // mouse again.
    void setViewTakesInput(bool takes);
    bool viewTakesInput() const { return m_viewTakesInput; }

    // A change beneath, in screen pixels: the screen source's report.
    void changedBeneath(const QRect& area);
    // The update: the grab and liveGrabTaken, or later when busy.
    void updateDue();
    // After every grab, whether it gets the live scan now: one taken another way while
    // following (the camera button, the recapture after a move) does, so its picture shows
    // its circles; while busy the update comes later instead. Its own grabs answer no: they
    // are scanned on liveGrabTaken.
    [[nodiscard]] bool scanGrabNow();

    // The update's timer, single-shot (see TimerIntervals.h).
    QTimer& updateTimer() { return m_due; }
    // The settling: restarted by every change while unsettled, ends in settledDue.
    QTimer& settleTimer() { return m_settle; }
    void settledDue();

    // Counts since start: changes reported over the view, updates made, grabs that failed,
    // grabs that found every pixel as it was.
    int changes() const { return m_changes; }
    int updates() const { return m_updates; }
    int failedGrabs() const { return m_failedGrabs; }
    int sameGrabs() const { return m_sameGrabs; }

signals:
    void onChanged(bool on);
    // An update's grab was taken and brought a new picture, or it is the first since following
    // was turned on (also a picture as it was): the live scan is due.
    void liveGrabTaken();
    // After liveGrabTaken: the update is done.
    void updated();
    // The map settled after a change over the view: the screen around may be read again.
    void mapSettled();
    // Following ended on its own: the screen source found it cannot follow (why).
    void stopped(ScreenSource::LiveSupport why);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Overlay {
        QWidget* widget;
        std::function<QRegion()> takesInput;
    };
    void applyInputHole();

    QWidget& m_window;
    QWidget& m_view;
    ScreenSource& m_screen;
    Recapture& m_recapture;
    SettingsFile& m_settings;
    std::vector<Overlay> m_overlays;
    QRegion m_hole; // as last set on the screen source
    QTimer m_due;
    QTimer m_settle;
    QElapsedTimer m_unsettledFor; // since the first change over the view while settled
    bool m_on = false;
    bool m_viewTakesInput = false;
    bool m_busy = false;
    bool m_updating = false; // its own grab is under way
    bool m_scanDue = false;  // turned on: the first update scans, also a picture as it was
    int m_changes = 0;
    int m_updates = 0;
    int m_failedGrabs = 0;
    int m_sameGrabs = 0;
};
