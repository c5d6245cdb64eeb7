/*
 * Builds the answer to a command line as text and exit code, and leaves the printing to the
 * caller. The question whether an option was asked and the answer itself use the same two tests,
 * so they cannot disagree. Both answers start with the version and end with the file locations.
 */
#include "app/CommandLine.h"

#include "settings/ProgramFolder.h"

#include <QDir>

#ifndef RINGWACHT_VERSION
#error "the build names the version (RINGWACHT_VERSION)"
#endif

QString programVersion() {
    return QStringLiteral(RINGWACHT_VERSION);
}

namespace {

// Matches a whole argument at any position, case included: "-H" does not count.
bool asksHelp(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

bool asksVersion(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--version")) ||
           arguments.contains(QStringLiteral("-v"));
}

QString filesText(const QString& programFile) {
    const ProgramFolder folder = ProgramFolder::forProgram(programFile);
    // Both paths go in through one arg call, so a folder name containing "%2" is not itself filled
    // in.
    return QStringLiteral("Map: %1\nInstellingen: %2\n")
        .arg(QDir::toNativeSeparators(folder.path()),
             QDir::toNativeSeparators(folder.file(QStringLiteral("Setup.ini"))));
}

} // namespace

bool asksCommandLineOption(const QStringList& arguments) {
    return asksHelp(arguments) || asksVersion(arguments);
}

CommandLineAnswer answerCommandLine(const QStringList& arguments, const QString& programFile) {
    const QString version = QStringLiteral("Ringwacht %1\n").arg(programVersion());
    // Help is tested first, so "-v -h" gives the help text, which already holds all that the
    // version answer shows.
    if (asksHelp(arguments))
        return {true,
                version +
                    QStringLiteral(
                        "Legt een rode cirkel van 161 m om elk geleerd cache-icoon op de kaart "
                        "onder het venster.\n\n"
                        "Gebruik: ringwacht [--version] [--help]\n"
                        "  -v, --version  toont de versie, de map met de bestanden en het "
                        "instellingenbestand\n"
                        "  -h, --help     toont deze tekst\n\n"
                        "Zonder opties opent het venster. De instellingen, de iconen en de "
                        "uitsnede staan in deze map:\n") +
                    filesText(programFile),
                0};
    if (asksVersion(arguments))
        return {true, version + filesText(programFile), 0};
    // The default answer has answered false and no text.
    return {};
}
