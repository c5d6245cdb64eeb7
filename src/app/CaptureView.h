#pragma once

#include "app/controls/ImageControl.h"
#include "app/ViewGuide.h"

class CaptureImage;

// The capture view: shows the view picture of a CaptureImage unscaled at its top left
// corner, with the newcomer's guide over it, and reports the pointer's moves and clicks over
// it. It paints straight from the
// owner's picture, so drawing a circle never copies the frame.
class CaptureView : public ImageControl {
    Q_OBJECT
public:
    explicit CaptureView(QWidget* parent = nullptr);

    void showImage(const CaptureImage* image);
    // The newcomer's guide drawn over the view (see ViewGuide).
    void setGuide(ViewGuide guide);
    ViewGuide guide() const { return m_guide; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CaptureImage* m_image = nullptr;
    ViewGuide m_guide = ViewGuide::None;
};
