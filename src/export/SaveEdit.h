// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

class CaptureImage;
class EditorLauncher;
class SettingsFile;

// "Save & edit": the grid rectangle's area of the capture image's view (in capture
// coordinates), circles included, is saved as the 24-bit BMP "RingwachtTemp.bmp" in the
// program folder and handed to the editor of the setting editor, started by `editors`. Before
// the first grab the view gets a white picture of the view area's size. Raises EFileError
// when the file cannot be written. Returns the warning to show when the editor cannot be
// started (the file stays saved), or a null text; an editor that fails soon after is told
// by the launcher.
QString saveGridAndEdit(CaptureImage& image, const QRect& grid, SettingsFile& settings,
                        EditorLauncher& editors);

// The crop's file name in the program folder.
inline QString cropFileName() {
    return QStringLiteral("RingwachtTemp.bmp");
}
