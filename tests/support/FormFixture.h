// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/uRingwacht.h"
#include "support/MemoryScreenSource.h"
#include "support/TestAppDir.h"

#include <memory>
#include <QByteArray>

// A program folder with the given files and a main window started in it, on a screen held
// in memory.
struct FormFixture {
    TestAppDir dir;
    MemoryScreenSource screen;
    std::unique_ptr<TForm2> form;

    void writeFile(const QString& name, const QByteArray& bytes) const {
        dir.writeFile(name, bytes);
    }
    QByteArray readFile(const QString& name) const { return dir.readFile(name); }
    bool exists(const QString& name) const { return dir.exists(name); }

    // A plain white screen beneath the window.
    void whiteScreen(const QSize& size = QSize(1280, 800)) {
        screen.desktop = QImage(size, QImage::Format_RGB32);
        screen.desktop.fill(Qt::white);
    }

    TForm2& start() {
        form = std::make_unique<TForm2>(screen, dir.exeName());
        return *form;
    }
    // A new window in the same folder, as after a restart of the program.
    TForm2& restart() {
        form.reset();
        return start();
    }
};
