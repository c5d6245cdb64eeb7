// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ErrorRecorder.h"

#include "platform/ErrorReport.h"

#include <QStringList>

// Collects error reports by installing a presenter that appends to reports. The presenter captures
// this, so the destructor replaces it with an empty one before the object goes.
ErrorRecorder::ErrorRecorder() {
    setErrorPresenter([this](const QString& title, const QString& text) {
        reports.append({title, text});
    });
}

ErrorRecorder::~ErrorRecorder() {
    setErrorPresenter({});
}

QStringList ErrorRecorder::texts() const {
    QStringList list;
    for (const Report& r : reports)
        list << r.text;
    return list;
}
