// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls/OpenFileDialog.h"

#include <QFileDialog>

namespace {

// Kept inside a function so that it exists whenever it is first asked for.
OpenFileChooser& chooser() {
    static OpenFileChooser instance;
    return instance;
}

} // namespace

void setOpenFileChooser(OpenFileChooser c) {
    chooser() = std::move(c);
}

QString chooseOpenFile(QWidget* parent, const QString& initialDir, const QString& filter) {
    // An unset std::function tests false, so Qt's dialog runs until a chooser is set.
    if (chooser())
        return chooser()(initialDir, filter);
    return QFileDialog::getOpenFileName(parent, QString(), initialDir, filter);
}
