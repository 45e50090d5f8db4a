/*
 * Paints the tool bar icons in code. Each public method hands Render a lambda of strokes; Render
 * runs it once for each pixmap size and gathers the pixmaps in one QIcon. The lambdas draw
 * directly or through Indicator, Document, Arrow and Plug, with coordinates in grid units. Later
 * shapes cover earlier ones, and a pen or brush stays set until the next change, so the order of
 * the calls is part of the picture.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace
{

using Drawing = std::function<void(QPainter&)>;

// Every drawing is made on a 24 x 24 grid and rendered at one and two times that size.
QIcon Render(const Drawing& draw)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(24 * scale, 24 * scale);
        // A new QPixmap holds undefined pixels, so it is cleared first; what is not drawn stays
        // see-through.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales pen widths along with the coordinates: x = 12 lands on pixel 24 of the larger
        // pixmap.
        p.scale(scale, scale);
        draw(p);
        // Ends the painting first, so the icon never takes a pixmap with an active painter.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

const QColor Outline(60, 60, 60);

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // Runs backwards, from the tip, because setLength and setAngle keep the first point: both head
    // strokes start at the tip. An arrow straight down has a line angle of 90 here, so its strokes
    // lie at 55 and 125 degrees.
    const QLineF line(to, from);
    for (qreal turn : {-35.0, 35.0}) {
        QLineF head = line;
        head.setLength(5.5);
        head.setAngle(line.angle() + turn);
        p.drawLine(head);
    }
}

// The indicator: a box with a green LCD, the thing settings are read from and written to.
void Indicator(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(QColor(225, 228, 232));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 210, 60));
    p.drawRect(QRectF(r.left() + 2, r.top() + 2, r.width() - 4, r.height() * 0.45));
}

void Document(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // Stops short of the lower edge: a page from 11.5 to 22.5 gets lines at 14.5, 17 and 19.5.
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void Plug(QPainter& p, const QColor& colour, bool parted)
{
    // Moves each half outwards by 3, which widens the space between the bodies from 2 to 8.
    const qreal gap = parted ? 3 : 0;
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(3 - gap, 8, 8, 8), 1.5, 1.5);
    p.drawRoundedRect(QRectF(13 + gap, 8, 8, 8), 1.5, 1.5);
    p.setPen(QPen(Outline, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.5, 12), QPointF(3 - gap, 12));
    p.drawLine(QPointF(21 + gap, 12), QPointF(23.5, 12));
    p.drawLine(QPointF(11 - gap, 10), QPointF(13 + gap - (parted ? 0 : 2), 10));
    p.drawLine(QPointF(11 - gap, 14), QPointF(13 + gap - (parted ? 0 : 2), 14));
}

} // namespace

QIcon TToolbarIcons::Open()
{
    return Render([](QPainter& p) {
        p.setPen(QPen(Outline, 1.2));
        p.setBrush(QColor(230, 185, 70));
        p.drawRect(QRectF(2.5, 6.5, 19, 14));
        p.setBrush(QColor(250, 215, 110));
        QPainterPath flap;
        flap.moveTo(2.5, 20.5);
        flap.lineTo(6.5, 10.5);
        flap.lineTo(23, 10.5);
        flap.lineTo(19.5, 20.5);
        flap.closeSubpath();
        p.drawPath(flap);
        p.drawRect(QRectF(2.5, 4.5, 7, 2));
    });
}

QIcon TToolbarIcons::Save()
{
    return Render([](QPainter& p) {
        p.setPen(QPen(Outline, 1.2));
        p.setBrush(QColor(60, 110, 190));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 3, 11, 7));
        p.setBrush(QColor(200, 200, 205));
        p.drawRect(QRectF(7, 14, 10, 7));
        p.setBrush(QColor(60, 110, 190));
        p.drawRect(QRectF(13.5, 4.5, 2.5, 4));
    });
}

QIcon TToolbarIcons::DeviceFinder()
{
    return Render([](QPainter& p) {
        Indicator(p, QRectF(1.5, 3.5, 14, 10));
        p.setPen(QPen(Outline, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 17), QPointF(22, 22));
        p.setPen(QPen(Outline, 1.6));
        // Partly transparent, so the indicator's corner shows through the lens drawn over it.
        p.setBrush(QColor(200, 225, 255, 200));
        p.drawEllipse(QPointF(13, 13), 5.5, 5.5);
    });
}

QIcon TToolbarIcons::Connect()
{
    return Render([](QPainter& p) { Plug(p, QColor(90, 180, 90), false); });
}

QIcon TToolbarIcons::Disconnect()
{
    return Render([](QPainter& p) { Plug(p, QColor(215, 80, 70), true); });
}

QIcon TToolbarIcons::ReadSettings()
{
    return Render([](QPainter& p) {
        Indicator(p, QRectF(1.5, 2.5, 12, 9));
        Document(p, QRectF(12.5, 11.5, 9, 11));
        // Points down, away from the indicator; WriteSettings draws its arrow upwards, towards it.
        Arrow(p, QPointF(7, 13), QPointF(7, 21), QColor(40, 140, 60));
    });
}

QIcon TToolbarIcons::WriteSettings()
{
    return Render([](QPainter& p) {
        Document(p, QRectF(1.5, 11.5, 9, 11));
        Indicator(p, QRectF(10.5, 2.5, 12, 9));
        Arrow(p, QPointF(16.5, 21), QPointF(16.5, 13), QColor(190, 90, 30));
    });
}
