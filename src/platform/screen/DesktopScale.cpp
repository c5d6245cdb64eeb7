// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/DesktopScale.h"

#include <optional>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Works out the desktop's scale factor from two environment variables and the screen's DPI.
// keepDesktopScaleHint moves one variable into a static value, which desktopScaleAt later hands to
// desktopScaleFrom with the other hints.
constexpr double StandardDpi = 96.0;

std::optional<QByteArray>& keptQtScaleFactor() {
    static std::optional<QByteArray> value;
    return value;
}

} // namespace

double desktopScaleFrom(const QByteArray& qtScaleFactor, const QByteArray& gdkScale,
                        double logicalDpi) {
    bool ok = false;
    const double qt = qtScaleFactor.trimmed().toDouble(&ok);
    // An unset variable arrives as empty text, which does not convert, so the next hint gets its
    // turn.
    if (ok && qt > 0)
        return qt;
    const int gdk = gdkScale.trimmed().toInt(&ok);
    if (ok && gdk > 0)
        return gdk;
    // 144 DPI gives 1.5.
    if (logicalDpi > 0)
        return logicalDpi / StandardDpi;
    return 1.0;
}

double desktopScaleAt(const QRect& area) {
    // Once a copy is kept it counts even when empty, because the variable itself is gone from the
    // environment.
    const QByteArray qt = keptQtScaleFactor() ? *keptQtScaleFactor() : qgetenv("QT_SCALE_FACTOR");
    const QScreen* screen = QGuiApplication::screenAt(area.center());
    // The centre of the area can lie outside every screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return desktopScaleFrom(qt, qgetenv("GDK_SCALE"),
                            screen ? screen->logicalDotsPerInch() : StandardDpi);
}

void keepDesktopScaleHint() {
    keptQtScaleFactor() = qgetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCALE_FACTOR");
}
