// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "platform/ErrorReport.h"
#include "settings/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

#ifndef RINGWACHT_VERSION
#error "the build names the version (RINGWACHT_VERSION)"
#endif

// The macro has to be a string literal, as QStringLiteral builds the string at compile time.
QString programVersion() {
    return QStringLiteral(RINGWACHT_VERSION);
}

namespace {

// Matches whole arguments at any position in the list; "--help=x" does not count.
bool asksHelp(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

bool asksVersion(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--version")) ||
           arguments.contains(QStringLiteral("-v"));
}

// The folder and the settings file's path; where there is no folder, why and what to set.
QString filesText(const ProgramFolder& folder) {
    if (!folder.found())
        return errorReportText(folder.missing()) + QLatin1Char('\n');
    // One arg() call fills both places in a single pass, so a folder name that itself contains
    // "%2" is left as it is.
    return QCoreApplication::translate("CommandLine", "Map: %1\nInstellingen: %2\n")
        .arg(QDir::toNativeSeparators(folder.path()),
             QDir::toNativeSeparators(folder.file(QStringLiteral("Setup.ini"))));
}

} // namespace

// Uses the same two tests as answerCommandLine, so this is true exactly when that function gives
// an answer. A new option must be added to both.
bool asksCommandLineOption(const QStringList& arguments) {
    return asksHelp(arguments) || asksVersion(arguments);
}

// Looks the folder up before it looks at the options, since both answers end with filesText and
// share the exit code. With no folder the text is still given in full, with the reason in place of
// the paths.
CommandLineAnswer answerCommandLine(const QStringList& arguments, const QString& programFile) {
    const QString version = QStringLiteral("Ringwacht %1\n").arg(programVersion());
    const ProgramFolder folder = ProgramFolder::forProgram(programFile);
    // Without a folder the program cannot run here: the answer says so and ends with failure.
    const int exitCode = folder.found() ? 0 : 1;
    // Tested before the version, so "-v -h" gives the help, which opens with the version line
    // anyway.
    if (asksHelp(arguments))
        return {true,
                version +
                    QCoreApplication::translate(
                        "CommandLine",
                        "Legt een rode cirkel van 161 m om elk geleerd cache-icoon op de kaart "
                        "onder het venster.\n\n"
                        "Gebruik: ringwacht [--version] [--help]\n"
                        "  -v, --version  toont de versie, de map met de bestanden en het "
                        "instellingenbestand\n"
                        "  -h, --help     toont deze tekst\n\n"
                        "Zonder opties opent het venster. De instellingen, de iconen en de "
                        "uitsnede staan in deze map:\n") +
                    filesText(folder),
                exitCode};
    if (asksVersion(arguments))
        return {true, version + filesText(folder), exitCode};
    // The default answer has `answered` false and exit code 0, even where no folder was found:
    // that failure is reported here only for the two options.
    return {};
}
