// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MemoryScreenSource.h"

#include "platform/Exceptions.h"

#include <QDateTime>
#include <QPainter>
#include <QWidget>

// Answers the program's screen questions from the `desktop` image and logs what was asked. Both
// ways of reading the screen end in grab(), which notes area, visibility and time. The visibility
// entry depends on m_window, which the calls that receive a window set, so it is false until one
// of them has run.
MemoryScreenSource::MemoryScreenSource(QImage d) : desktop(std::move(d)) {}

QPoint MemoryScreenSource::screenPosition(const QWidget& widget) const {
    return widget.mapToGlobal(QPoint(0, 0));
}

QRect MemoryScreenSource::primaryScreenGeometry() const {
    return desktop.rect();
}

QRect MemoryScreenSource::primaryAvailableGeometry() const {
    return desktop.rect();
}

QImage MemoryScreenSource::grabBeneath(QWidget& window, const QRect& area) {
    if (!readsBeneath)
        return {};
    m_window = &window;
    return grab(area);
}

void MemoryScreenSource::hideWindow(QWidget& window) {
    m_window = &window;
    window.hide();
}

QImage MemoryScreenSource::grab(const QRect& area) {
    grabbedAreas.append(area);
    windowVisibleAtGrab.append(m_window && m_window->isVisible());
    grabTimes.append(QDateTime::currentMSecsSinceEpoch());
    // Comes after the records, so a failed grab is logged too.
    if (failGrab)
        throw EScreenGrabError(QStringLiteral("The screen cannot be read"));
    QImage result(area.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    // For an area at (100, 50) the desktop is drawn at (-100, -50); what lies outside it stays
    // white.
    painter.drawImage(-area.topLeft(), desktop);
    return result;
}

void MemoryScreenSource::setInputHole(QWidget& window, const QRegion& hole) {
    m_window = &window;
    inputHoles.append(hole);
}

void MemoryScreenSource::watchBeneath(QWidget& window,
                                      const std::function<void(const QRect&)>& changed) {
    m_window = &window;
    watcher = changed;
}
