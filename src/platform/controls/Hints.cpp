/*
 * Keeps a control's hint and show flag as dynamic properties and mirrors a shown hint into the
 * widget's tooltip, which Qt then displays by itself.
 */
#include "platform/controls/Hints.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* HintProperty = "ringwachtHint";
constexpr const char* ShowHintProperty = "ringwachtShowHint";
} // namespace

void setHint(QWidget* control, const QString& hint, bool showHint) {
    control->setProperty(HintProperty, hint);
    control->setProperty(ShowHintProperty, showHint);
    // The empty text removes a tooltip left by an earlier call that showed its hint.
    control->setToolTip(showHint ? hint : QString());
    control->setToolTipDuration(HintHidePauseMs);
}

QString hintOf(const QWidget* control) {
    return control->property(HintProperty).toString();
}

bool showsHint(const QWidget* control) {
    return control->property(ShowHintProperty).toBool();
}
