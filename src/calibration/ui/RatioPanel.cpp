/*
 * Fits child widgets to a fixed ratio by computing one centred rectangle whenever the panel is
 * resized or gains a child.
 */
#include "RatioPanel.h"

#include <QChildEvent>

TRatioPanel::TRatioPanel(int ratioWidth, int ratioHeight, QWidget* parent)
    : QWidget(parent), FRatioWidth(ratioWidth), FRatioHeight(ratioHeight)
{
    setMinimumSize(ratioWidth, ratioHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRect TRatioPanel::Fitted(const QRect& area, int ratioWidth, int ratioHeight)
{
    int w = area.width();
    // Full width is tried first. Ratio 4:3 in an area of 100 x 60 gives h = 75, which is too tall,
    // so h becomes 60, w becomes 80 and x moves in by 10.
    int h = w * ratioHeight / ratioWidth;
    if (h > area.height()) {
        h = area.height();
        w = h * ratioWidth / ratioHeight;
    }
    return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

void TRatioPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceChild();
}

void TRatioPanel::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->added())
        PlaceChild();
}

void TRatioPanel::PlaceChild()
{
    const QRect area = Fitted(rect(), FRatioWidth, FRatioHeight);
    for (QObject* child : children()) {
        // Child windows, such as dialogs, keep their own geometry.
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            widget->setGeometry(area);
    }
}
