// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QToolButton>

// A toolbar button with a picture and no caption. A checkable one stays down while checked;
// exclusive groups of them are a QButtonGroup's job.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    // The picture; `disabled` is shown while the button is disabled (a picture holding
    // two images). An empty picture shows nothing.
    void setGlyph(const QImage& glyph, const QImage& disabled = QImage());
    const QImage& glyph() const { return m_glyph; }

    // A template as the slot buttons show it: at its own size, a larger one scaled down to
    // the button face; an empty one shows nothing.
    void showTemplate(const QImage& icon);

private:
    QImage m_glyph;
};
