#pragma once

#include <QColor>
#include <QWidget>

// A rectangle drawn with a pen and a brush. In mask mode the pen's colour is ANDed bit by bit
// with what lies beneath (a red frame keeps only the red channel of the picture under it).
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class PenMode { Copy, Mask };

    explicit Shape(QWidget* parent = nullptr);

    void setPen(const QColor& color, int width, PenMode mode);
    void setBrush(const QColor& color); // an invalid colour: no fill

    QColor penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }
    PenMode penMode() const { return m_penMode; }

signals:
    void mouseMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
    PenMode m_penMode = PenMode::Copy;
    QColor m_brush;
};
