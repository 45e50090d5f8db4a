/*
 * Shows a ready-made image on a widget and hands mouse events to optional callbacks in whole
 * widget pixels.
 */
#include "pexMimic2.h"

#include <QMouseEvent>
#include <QPainter>

TPexMimic::TPexMimic(QWidget* parent) : QWidget(parent)
{
    // The surface covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TPexMimic::LCDRect() const
{
    return LCDRectFor(width(), height(), LCDLeft, LCDTop, LCDWidth, LCDHeight);
}

// Positions and sizes are thousandths of the widget: left 250 in a width of 800 gives 800 * 250 /
// 1000 = 200. Multiplying first matters, as 250 / 1000 is 0 in integers.
QRect TPexMimic::LCDRectFor(int w, int h, int left, int top, int width, int height)
{
    return QRect(w * left / 1000, h * top / 1000, width * w / 1000, height * h / 1000);
}

void TPexMimic::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Needed since Qt does not clear the background: it fills whatever a missing or smaller canvas
    // leaves bare.
    painter.fillRect(event->rect(), palette().window());
    if (!FCanvas.isNull())
        painter.drawImage(event->rect().topLeft(), FCanvas, event->rect());
}

void TPexMimic::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void TPexMimic::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TPexMimic::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}
