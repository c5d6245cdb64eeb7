/*
 * Sets up an icon-only tool button that takes no keyboard focus, and maps its glyph, group index
 * and down state onto QToolButton's icon, checkable and checked properties. The group index must
 * be non-zero before setDown() has any effect.
 */
#include "platform/SpeedButton.h"

#include <QIcon>
#include <QPixmap>

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
}

void SpeedButton::setGlyph(const QImage& glyph, const QImage& disabled) {
    m_glyph = glyph;
    QIcon icon;
    if (!glyph.isNull()) {
        icon.addPixmap(QPixmap::fromImage(glyph), QIcon::Normal);
        if (!disabled.isNull())
            icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
        // A 32 x 32 glyph on a 23 x 22 button gets an icon size of 19 x 18; the lower bound keeps
        // the size positive on a tiny button.
        setIconSize(glyph.size().boundedTo(size() - QSize(4, 4)).expandedTo(QSize(1, 1)));
    }
    setIcon(icon);
}

void SpeedButton::setGroupIndex(int index) {
    m_groupIndex = index;
    setCheckable(index != 0);
}

void SpeedButton::setDown(bool down) {
    if (m_groupIndex == 0 || down == isChecked())
        return;
    // QButtonGroup releases the others when this one is checked; toggling emits no click.
    setChecked(down);
}
