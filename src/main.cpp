#include "app/uRingwacht.h"
#include "platform/ProcessSetup.h"
#include "platform/screen/DesktopScale.h"
#include "platform/screen/ScreenSourceFactory.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The window is laid out in screen pixels and the capture view shows the grab one pixel
    // per screen pixel, so the platform must not scale the window.
    // The desktop's QT_SCALE_FACTOR only tells how the browser beneath draws the map.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    keepDesktopScaleHint();
    prepareProcess();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);

    const auto screen = createScreenSource();
    TForm2 Form2(*screen, QApplication::applicationFilePath());
    Form2.show();
    return QApplication::exec();
}
