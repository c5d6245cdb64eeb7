// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls/SpeedButton.h"

#include <QIcon>
#include <QPixmap>

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
}

void SpeedButton::setGlyph(const QImage& glyph, const QImage& disabled) {
    m_glyph = glyph; // design pictures keep their transparency; never compared or saved
    QIcon icon;
    if (!glyph.isNull()) {
        icon.addPixmap(QPixmap::fromImage(glyph), QIcon::Normal);
        if (!disabled.isNull())
            icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
        // Each side is limited on its own: 32x32 gives a 19x18 box, in which QIcon keeps the
        // picture's proportions, and 16x16 stays as it is.
        setIconSize(glyph.size().boundedTo(QSize(19, 18)).expandedTo(QSize(1, 1)));
    }
    setIcon(icon);
}

void SpeedButton::showTemplate(const QImage& icon) {
    m_glyph = icon;
    QIcon shown;
    if (!icon.isNull()) {
        shown.addPixmap(QPixmap::fromImage(icon));
        setIconSize(icon.size().boundedTo(QSize(19, 18)));
    }
    // For a null picture this sets an empty icon, which takes away the earlier one.
    setIcon(shown);
}
