// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/TextReader.h"

// A build without a text engine reads no scale bars.
std::unique_ptr<TextReader> createTextReader(const QStringList& /*dataFolders*/) {
    return nullptr;
}
