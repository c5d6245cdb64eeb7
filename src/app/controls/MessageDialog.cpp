/*
 * Shows a modal warning or information box, or hands the text to a replacement function once one
 * is set. Both kinds ask the same presenter first, so a single call redirects or restores both.
 */
#include "app/controls/MessageDialog.h"

#include "platform/ErrorReport.h"

#include <QMessageBox>

namespace {

// Made on first use, so it can be set from any static initialiser.
std::function<void(const QString&)>& presenter() {
    static std::function<void(const QString&)> instance;
    return instance;
}

} // namespace

void setWarningPresenter(std::function<void(const QString& text)> p) {
    presenter() = std::move(p);
}

void showWarningMessage(QWidget* parent, const QString& text) {
    if (presenter()) {
        presenter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

void showInformationMessage(QWidget* parent, const QString& text) {
    if (presenter()) {
        presenter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}
