// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls/TextQuestion.h"

#include "platform/ErrorReport.h"

#include <QCoreApplication>
#include <QInputDialog>

namespace {

TextAsker& asker() {
    static TextAsker instance;
    return instance;
}

} // namespace

void setTextAsker(TextAsker a) {
    asker() = std::move(a);
}

QString askText(QWidget* parent, const QString& question) {
    // The replacement's answer goes back unchanged, so it has to tell a null cancel from an empty
    // answer itself.
    if (asker())
        return asker()(question);
    QInputDialog box(parent);
    box.setWindowTitle(applicationTitle());
    box.setLabelText(question);
    box.setInputMode(QInputDialog::TextInput);
    box.setOkButtonText(QCoreApplication::translate("TextQuestion", "OK"));
    box.setCancelButtonText(QCoreApplication::translate("TextQuestion", "Annuleren"));
    const bool ok = box.exec() == QDialog::Accepted;
    const QString text = box.textValue();
    if (!ok)
        return QString();
    // A null QString also compares equal to an empty one, so callers can tell a cancel only by
    // isNull(); an accepted null text must therefore become non-null.
    return text.isNull() ? QStringLiteral("") : text; // an empty answer is not a cancel
}
