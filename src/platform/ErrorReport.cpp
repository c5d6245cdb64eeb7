// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorReport.h"

#include "platform/ConsoleOutput.h"
#include "platform/Exceptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Turns errors into text for the user. runGuarded catches what a handler throws and passes the
// message to showErrorReport, which uses the presenter held here or, while that is empty, a modal
// message box. setErrorPresenter replaces this one shared function.
ErrorPresenter& presenter() {
    static ErrorPresenter instance;
    return instance;
}

} // namespace

QString applicationTitle() {
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString errorReportText(const QString& message) {
    // Compares character codes: letters, digits and even '?' get a full stop, while '.', '!', ')'
    // and a double quote do not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorReport(const QString& message) {
    const QString title = applicationTitle();
    const QString text = errorReportText(message);
    if (presenter()) {
        presenter()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.exec();
}

void showFatalErrorReport(const QString& message) {
    printToConsole(errorReportText(message) + QLatin1Char('\n'), ConsoleStream::Error);
    showErrorReport(message);
}

void setErrorPresenter(ErrorPresenter p) {
    presenter() = std::move(p);
}

void runGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Exception& e) {
        // Must come before the std::exception handler, which would also match and would read the
        // UTF-8 of what() as local 8-bit text.
        showErrorReport(e.message());
    } catch (const std::exception& e) {
        showErrorReport(QString::fromLocal8Bit(e.what()));
    }
}
