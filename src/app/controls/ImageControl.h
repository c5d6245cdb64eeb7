#pragma once

#include <QImage>
#include <QWidget>

// Shows its picture unscaled at its own top left corner; the rest of the control is left to
// the window's background. Other parts of the program draw into the picture and then call
// update() to have it repainted.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    QImage& picture() { return m_picture; }
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

signals:
    void clicked();
    void mouseMoved(int x, int y);
    void mouseLeft();
    // The right button pressed at (x, y): a menu of what can be done there.
    void menuAsked(const QPoint& at);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage m_picture;
    bool m_pressed = false;
};
