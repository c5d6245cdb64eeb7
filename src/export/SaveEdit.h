#pragma once

#include <QRect>

class ImageControl;
class Setup;

// "Save & edit": the grid rectangle's area of the capture view (in capture coordinates),
// circles included, is saved as the 24-bit BMP "RingwachtTemp.bmp" in the program folder and
// handed to the editor of the setting editor. Before the first grab the view gets a white
// picture of its own size. Raises EFileError when the file cannot be written; an editor that
// cannot be started is named in a warning (the file stays saved).
void saveGridAndEdit(ImageControl& view, const QRect& grid, Setup& setup);
