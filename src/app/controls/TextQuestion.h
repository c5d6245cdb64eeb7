// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QString>

class QWidget;

// Asks the user for a line of text in a modal box titled with the application title. Returns
// the text, or a null text when the user cancelled.
QString askText(QWidget* parent, const QString& question);

// Replaces the box, e.g. in tests: gets the question and returns the answer, or a null text
// for a cancel. An empty function restores the box.
using TextAsker = std::function<QString(const QString& question)>;
void setTextAsker(TextAsker asker);
