#pragma once

#include "app/controls/ImageControl.h"

class CaptureImage;

// The capture view: shows the view picture of a CaptureImage unscaled at its top left
// corner and reports the pointer's moves and clicks over it. It paints straight from the
// owner's picture, so drawing a circle never copies the frame.
class CaptureView : public ImageControl {
    Q_OBJECT
public:
    explicit CaptureView(QWidget* parent = nullptr);

    void showImage(const CaptureImage* image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CaptureImage* m_image = nullptr;
};
