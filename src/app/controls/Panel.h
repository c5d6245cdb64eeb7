// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// A raised panel that reports the mouse pointer coming onto it.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

signals:
    void mouseEntered();

protected:
    void enterEvent(QEnterEvent* event) override;
};
