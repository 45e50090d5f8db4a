#pragma once
// TPexMimic: a picture control that owns its drawing surface and paints it, with the
// geometry of the LCD rectangle in thousandths of its size and one abstract repaint of the LCD.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>

class TPexMimic : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int LCDLeft MEMBER LCDLeft)
    Q_PROPERTY(int LCDTop MEMBER LCDTop)
    Q_PROPERTY(int LCDWidth MEMBER LCDWidth)
    Q_PROPERTY(int LCDHeight MEMBER LCDHeight)

public:
    using MouseHandler = std::function<void(int x, int y)>;

    explicit TPexMimic(QWidget* parent = nullptr);

    int LCDLeft = 0;   // thousandths of the control's width
    int LCDTop = 0;    // thousandths of the control's height
    int LCDWidth = 0;  // thousandths of the control's width
    int LCDHeight = 0; // thousandths of the control's height

    // The mouse events of the control as bound handlers, so a key handler can take them over.
    MouseHandler OnMouseDown;
    MouseHandler OnMouseMove;
    MouseHandler OnMouseUp;

    // The LCD rectangle in pixels of the control at its present size.
    QRect LCDRect() const;
    static QRect LCDRectFor(int w, int h, int left, int top, int width, int height);

    virtual void UpdateLCD() = 0;

    // The drawing surface; what it holds is what the control shows.
    QImage& Canvas() { return FCanvas; }
    const QImage& Canvas() const { return FCanvas; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QImage FCanvas;
};
