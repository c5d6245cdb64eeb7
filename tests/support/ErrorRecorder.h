// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// Records the error reports shown while it lives, instead of opening message boxes.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();

    struct Report {
        QString title;
        QString text;
    };
    QList<Report> reports;

    QStringList texts() const;
};
