// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen/ScreenSource.h"

#include <QList>

// A screen held in memory: grabs copy from `desktop`, placed at the origin. Records whether
// the window was visible at each grab, so tests can tell that it was off the screen.
class MemoryScreenSource : public ScreenSource {
public:
    explicit MemoryScreenSource(QImage desktop = QImage());

    QImage desktop;
    QList<QRect> grabbedAreas;
    QList<bool> windowVisibleAtGrab;
    QList<qint64> grabTimes; // QDateTime::currentMSecsSinceEpoch() of each grab
    bool failGrab = false;
    // Grabs read beneath the window while it stays on the screen, as a compositing X server
    // allows.
    bool readsBeneath = false;
    // Following live: what the source says it can, the input holes asked for in order, and
    // the watch's report function (null when not watching), for a test to call.
    LiveSupport live = LiveSupport::NotOnThisDesktop;
    QList<QRegion> inputHoles;
    std::function<void(const QRect&)> watcher;

    QPoint screenPosition(const QWidget& widget) const override;
    QRect primaryScreenGeometry() const override;
    QRect primaryAvailableGeometry() const override;
    QImage grabBeneath(QWidget& window, const QRect& area) override;
    void hideWindow(QWidget& window) override;
    LiveSupport liveSupport() const override { return live; }
    void setInputHole(QWidget& window, const QRegion& hole) override;
    void watchBeneath(QWidget& window, const std::function<void(const QRect&)>& changed) override;
    QImage grab(const QRect& area) override;

private:
    QWidget* m_window = nullptr;
};
