#pragma once
// TPexMimic: a picture control that owns its drawing surface and paints it, with the
// geometry of the LCD rectangle in thousandths of its size and one abstract repaint of the LCD.
// The surface has the screen's device pixels (on a high-density screen more than the control
// has logical pixels), so the panel is drawn as sharp as the texts and icons around it.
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

    // The mouse events of the control as bound handlers, so a key handler can take them over;
    // x and y are pixels of the drawing surface.
    MouseHandler OnMouseDown;
    MouseHandler OnMouseMove;
    MouseHandler OnMouseUp;

    // Device pixels per logical pixel on the control's screen.
    qreal SurfaceRatio() const;
    // The size the drawing surface has at the control's present size, in device pixels.
    QSize SurfaceSize() const;
    // The LCD rectangle in pixels of the drawing surface at the control's present size.
    QRect LCDRect() const;
    static QRect LCDRectFor(int w, int h, int left, int top, int width, int height);

    virtual void UpdateLCD() = 0;

    // The drawing surface; what it holds is what the control shows.
    QImage& Canvas() { return FCanvas; }
    const QImage& Canvas() const { return FCanvas; }

protected:
    // Schedules a repaint of a rectangle given in pixels of the drawing surface.
    void UpdateSurface(const QRect& surfaceRect);
    // Called when the control reaches a screen of another density than its surface was made for.
    virtual void SurfaceRatioChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QImage FCanvas;
};
