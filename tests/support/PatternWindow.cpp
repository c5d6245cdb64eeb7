// A second program's window for the screen tests: placed exactly at the given screen
// rectangle (no window manager frame) and painted with pattern B, whose colour at every
// screen pixel is known to the test.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

QRgb patternB(int x, int y) {
    return qRgb(255 - (x & 0xff), (x + y) & 0xff, 255 - (y & 0xff));
}

class PatternWindow : public QWidget {
public:
    PatternWindow() : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                image.setPixel(x, y, patternB(this->x() + x, this->y() + y));
        QPainter(this).drawImage(0, 0, image);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 5)
        return 2;
    PatternWindow window;
    window.setGeometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    window.show();
    return QApplication::exec();
}
