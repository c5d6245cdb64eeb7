// SPDX-License-Identifier: GPL-3.0-or-later
// root_picture <colour>
// Puts a plain picture of that colour on the X root window and publishes it as desktops
// publish their wallpaper (_XROOTPMAP_ID), then stays until it is ended: what a desktop
// session under a compositor offers and a bare Xvfb lacks.
#include "support/RootPicture.h"

#include <cstdio>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: root_picture <colour>\n");
        return 2;
    }
    QImage picture(QGuiApplication::primaryScreen()->size(), QImage::Format_RGB32);
    picture.fill(QColor(QString::fromLocal8Bit(argv[1])));
    if (!setRootPicture(picture)) {
        std::fprintf(stderr, "root_picture: the root cannot take a picture\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
