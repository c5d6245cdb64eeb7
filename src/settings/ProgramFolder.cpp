#include "settings/ProgramFolder.h"

ProgramFolder ProgramFolder::ofProgramFile(const QString& programFile) {
    QString dir = programFile;
    while (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return ProgramFolder(dir);
}
