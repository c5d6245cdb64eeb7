#pragma once

#include <functional>
#include <QString>

class QWidget;

// The program's own modal message: a warning box with a single OK button, titled with the
// application title. Returns when the user has pressed OK; a nested event loop runs meanwhile.
void showWarningMessage(QWidget* parent, const QString& text);

// The same as an information box: what was done, and where.
void showInformationMessage(QWidget* parent, const QString& text);

// Replaces both boxes, e.g. to record messages in tests; an empty function restores them.
void setWarningPresenter(std::function<void(const QString& text)> presenter);
