#pragma once

#include <functional>
#include <QString>

class QWidget;

// The open-file dialog: a filter in the "description|pattern" form, an initial directory set
// before each use, and the chosen file after Execute() returned true.
class OpenDialog {
public:
    QString Filter;
    QString InitialDir;
    QString FileName;

    // Runs the dialog modally; false when the user cancelled.
    bool Execute(QWidget* parent);

    // Replaces the dialog, e.g. in tests: gets the initial directory and the Qt filter and
    // returns the chosen file, or a null text for a cancel. An empty function restores it.
    using Runner = std::function<QString(const QString& initialDir, const QString& filter)>;
    static void setRunner(Runner runner);

    // "Bitmap bestanden (*.bmp)|*.bmp" -> "Bitmap bestanden (*.bmp)".
    static QString qtFilter(const QString& filter);
};
