// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/LiveFollow.h"

#include "capture/Recapture.h"
#include "platform/TimerIntervals.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

LiveFollow::LiveFollow(QWidget& window, QWidget& view, ScreenSource& screen, Recapture& recapture,
                       SettingsFile& settings)
    : m_window(window), m_view(view), m_screen(screen), m_recapture(recapture),
      m_settings(settings) {
    m_due.setSingleShot(true);
    m_due.setInterval(LiveUpdateMs);
    m_settle.setSingleShot(true);
    m_settle.setTimerType(Qt::PreciseTimer);
    m_view.installEventFilter(this);
}

LiveFollow::~LiveFollow() {
    m_view.removeEventFilter(this);
    for (const Overlay& overlay : m_overlays)
        overlay.widget->removeEventFilter(this);
    if (m_on) {
        m_screen.watchBeneath(m_window, {});
        m_screen.setInputHole(m_window, {});
    }
}

void LiveFollow::setOn(bool on) {
    if (on && support() != ScreenSource::LiveSupport::Available)
        on = false;
    if (on != m_on) {
        m_on = on;
        if (on) {
            m_screen.watchBeneath(m_window, [this](const QRect& area) { changedBeneath(area); });
            // The picture is brought up to date and scanned at once, whatever the watch
            // reports.
            m_scanDue = true;
            m_due.start(LiveUpdateMs);
        } else {
            m_screen.watchBeneath(m_window, {});
            m_due.stop();
            m_settle.stop();
        }
        applyInputHole();
        emit onChanged(on);
    }
    m_settings.writeFlag(SettingKey::Live, on);
}

void LiveFollow::restore() {
    // Read, not written: the first start writes only its own keys; "live" is written when
    // the button changes it.
    const bool wanted = m_settings.peekFlag(SettingKey::Live);
    if (wanted && support() == ScreenSource::LiveSupport::Available)
        setOn(true);
}

void LiveFollow::setViewTakesInput(bool takes) {
    if (takes == m_viewTakesInput)
        return;
    m_viewTakesInput = takes;
    applyInputHole();
}

void LiveFollow::addOverlay(QWidget& overlay, std::function<QRegion()> takesInput) {
    m_overlays.push_back({&overlay, std::move(takesInput)});
    overlay.installEventFilter(this);
    applyInputHole();
}

QRegion LiveFollow::inputHole() const {
    if (!m_on || m_viewTakesInput || !m_view.isVisible())
        return {};
    QRegion hole(QRect(m_view.mapTo(&m_window, QPoint()), m_view.size()));
    for (const Overlay& overlay : m_overlays) {
        QWidget& widget = *overlay.widget;
        if (!widget.isVisible() || widget.testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QRegion taking = overlay.takesInput ? overlay.takesInput() : QRegion(widget.rect());
        hole -= taking.translated(widget.mapTo(&m_window, QPoint()));
    }
    return hole;
}

void LiveFollow::applyInputHole() {
    const QRegion hole = inputHole();
    if (hole == m_hole)
        return;
    m_hole = hole;
    m_screen.setInputHole(m_window, hole);
}

void LiveFollow::changedBeneath(const QRect& area) {
    if (!m_on)
        return;
    const bool overView = area.intersects(m_recapture.captureRect());
    // Beside the view a change only keeps the map unsettled: a caret blinking in the
    // browser's address bar wakes nothing.
    if (overView && !m_settle.isActive())
        m_unsettledFor.start();
    if (overView || m_settle.isActive())
        m_settle.start(
            int(std::clamp<qint64>(LiveSettleMaxMs - m_unsettledFor.elapsed(), 0, LiveSettleMs)));
    if (!overView)
        return;
    ++m_changes;
    if (!m_due.isActive())
        m_due.start(LiveUpdateMs);
}

void LiveFollow::settledDue() {
    m_settle.stop();
    if (m_on)
        emit mapSettled();
}

void LiveFollow::updateDue() {
    m_due.stop();
    if (!m_on)
        return;
    if (m_recapture.grabbing() || m_busy) {
        m_due.start(LiveBusyRetryMs);
        return;
    }
    Recapture::BeneathGrab grab = Recapture::BeneathGrab::Failed;
    {
        const QScopedValueRollback<bool> updating(m_updating, true);
        grab = m_recapture.takeGrabBeneath();
    }
    if (grab == Recapture::BeneathGrab::Same && !m_scanDue) {
        // Nothing beneath changed (the report was of the window's own repaint, where the
        // system counts it): no scan, no repaint, and so no report of one.
        ++m_sameGrabs;
        return;
    }
    if (grab == Recapture::BeneathGrab::Failed) {
        // The window beneath went while it was read, or the view lies off the screen: the
        // picture stays as it was until the next change.
        ++m_failedGrabs;
        if (support() != ScreenSource::LiveSupport::Available) {
            // The source found that it cannot follow after all (the window shows in its own
            // grabs): following ends, and the binding says why.
            setOn(false);
            emit stopped(support());
        }
        return;
    }
    ++m_updates;
    m_scanDue = false;
    emit liveGrabTaken();
    emit updated();
}

bool LiveFollow::scanGrabNow() {
    if (!m_on || m_updating)
        return false;
    if (m_busy) {
        if (!m_due.isActive())
            m_due.start(LiveBusyRetryMs);
        return false;
    }
    return true;
}

bool LiveFollow::eventFilter(QObject* watched, QEvent* event) {
    const bool placed = event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                        event->type() == QEvent::Show || event->type() == QEvent::Hide;
    if (placed && m_on) {
        applyInputHole();
        if (watched == &m_view && !m_due.isActive())
            m_due.start(LiveUpdateMs);
    }
    return QObject::eventFilter(watched, event);
}
