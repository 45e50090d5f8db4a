#include "pexMimic2.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

TPexMimic::TPexMimic(QWidget* parent) : QWidget(parent)
{
    // The surface covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

qreal TPexMimic::SurfaceRatio() const
{
    return devicePixelRatioF();
}

QSize TPexMimic::SurfaceSize() const
{
    const qreal ratio = SurfaceRatio();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

QRect TPexMimic::LCDRect() const
{
    const QSize surface = SurfaceSize();
    return LCDRectFor(surface.width(), surface.height(), LCDLeft, LCDTop, LCDWidth, LCDHeight);
}

void TPexMimic::UpdateSurface(const QRect& surfaceRect)
{
    const qreal ratio = FCanvas.isNull() ? SurfaceRatio() : FCanvas.devicePixelRatio();
    update(
        QRectF(QPointF(surfaceRect.topLeft()) / ratio, QSizeF(surfaceRect.size()) / ratio).toAlignedRect());
}

QRect TPexMimic::LCDRectFor(int w, int h, int left, int top, int width, int height)
{
    return QRect(w * left / 1000, h * top / 1000, width * w / 1000, height * h / 1000);
}

void TPexMimic::paintEvent(QPaintEvent* event)
{
    if (!FCanvas.isNull() && !qFuzzyCompare(FCanvas.devicePixelRatio(), SurfaceRatio()))
        QMetaObject::invokeMethod(this, &TPexMimic::SurfaceRatioChanged, Qt::QueuedConnection);
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    // The surface carries its pixel ratio, so at the screen's own ratio its pixels are copied
    // one to one, at a whole-pixel position; the painter clips the copy to what needs repainting.
    if (!FCanvas.isNull())
        painter.drawImage(QPoint(0, 0), FCanvas);
}

namespace
{

QPoint SurfacePoint(const QMouseEvent* event, qreal ratio)
{
    const QPointF at = event->position() * ratio;
    return QPoint(qFloor(at.x()), qFloor(at.y()));
}

} // namespace

void TPexMimic::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown) {
        const QPoint at = SurfacePoint(event, SurfaceRatio());
        OnMouseDown(at.x(), at.y());
    }
}

void TPexMimic::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove) {
        const QPoint at = SurfacePoint(event, SurfaceRatio());
        OnMouseMove(at.x(), at.y());
    }
}

void TPexMimic::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp) {
        const QPoint at = SurfacePoint(event, SurfaceRatio());
        OnMouseUp(at.x(), at.y());
    }
}
