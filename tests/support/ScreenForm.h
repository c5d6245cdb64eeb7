// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/uRingwacht.h"
#include "platform/screen/ScreenSourceFactory.h"
#include "support/TestAppDir.h"

#include <memory>
#include <QtTest>

// A main window on the real screen, with the platform's screen source, in a program folder
// of its own holding `ini` as its Setup.ini. Put more files in `dir` before show().
struct ScreenForm {
    explicit ScreenForm(const QByteArray& ini) { dir.writeIni(ini); }

    // Makes the window, shows it at `at` and waits until it is exposed; false if it never is.
    bool show(const QPoint& at) {
        screen = createScreenSource();
        form = std::make_unique<TForm2>(*screen, dir.exeName());
        form->move(at);
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }

    TestAppDir dir;
    std::unique_ptr<ScreenSource> screen;
    std::unique_ptr<TForm2> form;
};
