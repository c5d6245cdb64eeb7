#include "platform/controls/SpeedButton.h"

#include <QIcon>
#include <QPixmap>

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
}

void SpeedButton::setGlyph(const QImage& glyph, const QImage& disabled) {
    // Design pictures keep their transparency; they are never compared or saved.
    m_picture = Bitmap(glyph);
    QIcon icon;
    if (!glyph.isNull()) {
        icon.addPixmap(QPixmap::fromImage(glyph), QIcon::Normal);
        if (!disabled.isNull())
            icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
        setIconSize(glyph.size().boundedTo(QSize(19, 18)).expandedTo(QSize(1, 1)));
    }
    setIcon(icon);
}

void SpeedButton::setPicture(const Bitmap& picture) {
    m_picture = picture;
    QIcon icon;
    if (!picture.isEmpty()) {
        // Shown at its own size; a larger one is scaled down to the button face.
        icon.addPixmap(QPixmap::fromImage(picture.image()));
        setIconSize(picture.image().size().boundedTo(QSize(19, 18)));
    }
    setIcon(icon);
}
