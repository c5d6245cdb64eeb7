// SPDX-License-Identifier: GPL-3.0-or-later
// A second program's window for the screen tests: placed exactly at the given screen
// rectangle (no window manager frame) and painted with pattern B, whose colour at every
// screen pixel is known to the test. With a sixth argument "x,y,w,h" its shape has a hole
// there (window coordinates), through which what lies beneath shows. A last argument
// "translucent" makes it a translucent window (a visual with alpha) painted with pattern B at
// alpha 0x80. A line "invert" on its input makes it draw the pattern inverted (or plain again);
// "hide" and "show" unmap and map it.
#include <cstdio>
#include <QApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

namespace {

QRgb patternB(int x, int y) {
    return qRgb(255 - (x & 0xff), (x + y) & 0xff, 255 - (y & 0xff));
}

class PatternWindow : public QWidget {
public:
    explicit PatternWindow(bool translucent)
        : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint),
          m_alpha(translucent ? 0x80 : 0xff) {
        setAttribute(translucent ? Qt::WA_TranslucentBackground : Qt::WA_OpaquePaintEvent);
    }

    void invert() {
        m_inverted = !m_inverted;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                const QRgb colour =
                    patternB(this->x() + x, this->y() + y) ^ (m_inverted ? 0xffffff : 0);
                image.setPixel(
                    x, y,
                    qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), m_alpha)));
            }
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, image);
    }

private:
    int m_alpha;
    bool m_inverted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    const bool translucent = args.last() == QLatin1String("translucent");
    if (translucent)
        args.removeLast();
    if (args.size() != 5 && args.size() != 6)
        return 2;
    PatternWindow window(translucent);
    window.setGeometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    window.show();
    // The window manager does not stack an unmanaged window: put it beneath every other one,
    // where a program that Ringwacht is laid over lies.
    window.lower();
    if (args.size() == 6) {
        // Cut once the window has drawn all of itself, so its contents hold pattern B in the
        // hole too, where the screen shows what lies beneath.
        const QStringList hole = args[5].split(QLatin1Char(','));
        if (hole.size() != 4)
            return 2;
        const QRegion holed = QRegion(window.rect()) - QRegion(hole[0].toInt(), hole[1].toInt(),
                                                               hole[2].toInt(), hole[3].toInt());
        QTimer::singleShot(300, &window, [&window, holed] { window.setMask(holed); });
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        const ssize_t got = read(STDIN_FILENO, line, sizeof line);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        const QByteArray command(line, int(got));
        if (command.contains("invert")) {
            window.invert();
        } else if (command.contains("hide")) {
            window.hide();
        } else if (command.contains("show")) {
            window.show();
            window.lower();
        }
    });
    return QApplication::exec();
}
