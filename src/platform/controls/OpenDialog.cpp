/*
 * Shows Qt's open-file dialog, or calls a replacement runner shared by all OpenDialog objects,
 * after rewriting the filter into Qt's form. A cancel leaves FileName at its earlier value, so
 * callers must go by Execute()'s result.
 */
#include "platform/controls/OpenDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {

OpenDialog::Runner& runner() {
    static OpenDialog::Runner instance;
    return instance;
}

} // namespace

void OpenDialog::setRunner(Runner r) {
    runner() = std::move(r);
}

QString OpenDialog::qtFilter(const QString& filter) {
    // Pairs of description and pattern; Qt takes the patterns from the description's brackets.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // A last description without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // "Pictures|*.bmp;*.png" becomes "Pictures (*.bmp *.png)"; a description that already
        // contains the patterns is kept unchanged.
        entries << (parts[i].contains(patterns) ? parts[i]
                                                : parts[i] + QStringLiteral(" (") + patterns + ')');
    }
    return entries.join(QStringLiteral(";;"));
}

bool OpenDialog::Execute(QWidget* parent) {
    const QString filter = qtFilter(Filter);
    const QString chosen =
        runner() ? runner()(InitialDir, filter)
                 : QFileDialog::getOpenFileName(parent, QString(), InitialDir, filter);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}
