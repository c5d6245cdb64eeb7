/*
 * Stores each control's hint and show flag as dynamic properties on the widget, and answers Qt's
 * tooltip events from them. The controller filters events at the application, so qApp must exist
 * before it is constructed; instance() returns the one constructed last.
 */
#include "platform/Hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace {
constexpr const char* HintProperty = "ringwachtHint";
constexpr const char* ShowHintProperty = "ringwachtShowHint";
// A QPointer turns null when the controller is destroyed, so instance() does not return a dangling
// pointer.
QPointer<HintController> g_instance;
} // namespace

void setHint(QWidget* control, const QString& hint, bool showHint) {
    control->setProperty(HintProperty, hint);
    control->setProperty(ShowHintProperty, showHint);
}

QString hintOf(const QWidget* control) {
    return control->property(HintProperty).toString();
}

bool showsHint(const QWidget* control) {
    return control->property(ShowHintProperty).toBool();
}

HintController::HintController(QObject* parent) : QObject(parent) {
    g_instance = this;
    qApp->installEventFilter(this);
}

HintController* HintController::instance() {
    return g_instance;
}

bool HintController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QString hint = hintOf(widget);
    if (showsHint(widget) && !hint.isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), hint, widget, QRect(), m_hidePauseMs);
    } else {
        QToolTip::hideText();
    }
    // Consumed even when no hint is shown, so the widget's own tooltip handling does not run.
    return true;
}
