#pragma once

#include "platform/Bitmap.h"

#include <QImage>
#include <QToolButton>

// A toolbar button with a picture and no caption. Buttons with the same non-zero group index
// form an exclusive group: setting one down releases the others without a click.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    int Tag = 0;

    // The picture; `disabled` is shown while the button is disabled (a picture holding
    // two images). An empty picture shows nothing.
    void setGlyph(const QImage& glyph, const QImage& disabled = QImage());
    const QImage& glyph() const { return m_picture.image(); }

    // The picture with the file it came from, if any (template slots keep their files).
    void setPicture(const Bitmap& picture);
    const Bitmap& picture() const { return m_picture; }

    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);

    bool down() const { return isChecked(); }
    void setDown(bool down);

private:
    void showPicture(const QImage& disabled);

    Bitmap m_picture;
    int m_groupIndex = 0;
};
