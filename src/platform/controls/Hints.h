#pragma once

#include <QString>

class QWidget;

// How long a shown hint stays up.
constexpr int HintHidePauseMs = 10000;

// A control's hint: a shown hint is the control's tooltip and stays up HintHidePauseMs; a
// hint that is not shown is only stored with the control.
void setHint(QWidget* control, const QString& hint, bool showHint);
QString hintOf(const QWidget* control);
bool showsHint(const QWidget* control);
