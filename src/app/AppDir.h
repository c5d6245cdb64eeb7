#pragma once

#include <QString>

// The directory of the program file with its trailing separator: everything up to and
// including the last '/' (or '\' on Windows paths) of the program file's path.
QString appDirOf(const QString& exeName);
