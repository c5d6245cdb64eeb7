// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QString>

class QWidget;

// Runs the open-file dialog modally in `initialDir` with a Qt name filter
// ("Bitmap bestanden (*.bmp)"). Returns the chosen file, or a null text when the user
// cancelled.
QString chooseOpenFile(QWidget* parent, const QString& initialDir, const QString& filter);

// Replaces the dialog, e.g. in tests: gets the initial directory and the filter and returns
// the chosen file, or a null text for a cancel. An empty function restores the dialog.
using OpenFileChooser = std::function<QString(const QString& initialDir, const QString& filter)>;
void setOpenFileChooser(OpenFileChooser chooser);
