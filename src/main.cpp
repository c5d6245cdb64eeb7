// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/uRingwacht.h"
#include "platform/ConsoleOutput.h"
#include "platform/ErrorReport.h"
#include "platform/ProcessSetup.h"
#include "platform/screen/DesktopScale.h"
#include "platform/screen/ScreenSourceFactory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

namespace {

// The command line without the program's name, read before any application object exists.
QStringList commandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // --version and --help are answered without a display.
    const QStringList arguments = commandLine(argc, argv);
    if (asksCommandLineOption(arguments)) {
        // The program file's path needs an application object; no display for it.
        QCoreApplication console(argc, argv);
        installProgramLanguage(console, QCoreApplication::applicationFilePath());
        const CommandLineAnswer answer =
            answerCommandLine(arguments, QCoreApplication::applicationFilePath());
        printToConsole(answer.text);
        return answer.exitCode;
    }
    // The window is laid out in screen pixels and the capture view shows the grab one pixel
    // per screen pixel, so the platform must not scale the window.
    // The desktop's QT_SCALE_FACTOR only tells how the browser beneath draws the map.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    keepDesktopScaleHint();
    prepareProcess();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    // The language is chosen before the window is made: its texts are looked up as it is.
    const QString languageFault = installProgramLanguage(app, QApplication::applicationFilePath());

    const auto screen = createScreenSource();
    TForm2 Form2(*screen, QApplication::applicationFilePath());
    if (Form2.lacksFolder())
        return 1; // said so at start, in a box the user has closed
    Form2.show();
    // A language setting the program does not take, said over the open window.
    if (!languageFault.isEmpty())
        QTimer::singleShot(0, &Form2, [languageFault] { showErrorReport(languageFault); });
    return QApplication::exec();
}
