#pragma once
// Where everything lies on the KX7300 panel picture. The artwork and both code maps are drawn
// from these shapes, so every LCD segment and every key of the maps lies under its drawing.
// Reached by relative path so the mimic tests can check the maps against these shapes.
#include "PanelNumbering.h"

#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QTransform>

namespace kxpanelgen
{

constexpr int PictureWidth = 1400;
constexpr int PictureHeight = 650;

// The LCD window exactly as the mimic computes it from its thousandths of the picture
// (left 100, top 90, width 650, height 360).
constexpr QRect lcdRect()
{
    return QRect(PictureWidth * 100 / 1000, PictureHeight * 90 / 1000, 650 * PictureWidth / 1000,
                 360 * PictureHeight / 1000);
}

// Main digits, in LCD coordinates before the slant.
constexpr double DigitLeft = 122;
constexpr double DigitTop = 58;
constexpr double DigitWidth = 70;
constexpr double DigitHeight = 123; // odd, so no bar edge falls on a pixel centre
constexpr double DigitPitch = 101;
constexpr double BarWidth = 13;
constexpr double BarGap = 2.0;
constexpr double Slant = 0.09; // the digits lean right by this much per pixel of height

// Keys, in picture coordinates.
constexpr double KeyTop = 408;
constexpr double KeyWidth = 176;
constexpr double KeyHeight = 124;
constexpr double KeyPitch = 214;
constexpr double KeyRadius = 14;
constexpr double FirstKeyLeft = (PictureWidth - 4 * KeyPitch - KeyWidth) / 2;

inline QFont panelFont(int pixelSize, bool condensed = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    if (condensed)
        font.setStretch(QFont::Condensed);
    return font;
}

// Text as an outline centred on a point, so the same glyphs can be filled in both pictures.
inline QPainterPath centredText(const QString& text, QPointF centre, const QFont& font)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QPointF offset = centre - path.boundingRect().center();
    return path.translated(offset);
}

// A bar with pointed ends from p to q (horizontal or vertical), the classic segment shape.
inline QPainterPath bar(QPointF p, QPointF q, double width)
{
    const double h = width / 2;
    QPolygonF shape;
    if (p.y() == q.y())
        shape << p << QPointF(p.x() + h, p.y() - h) << QPointF(q.x() - h, q.y() - h) << q
              << QPointF(q.x() - h, q.y() + h) << QPointF(p.x() + h, p.y() + h);
    else
        shape << p << QPointF(p.x() + h, p.y() + h) << QPointF(q.x() + h, q.y() - h) << q
              << QPointF(q.x() - h, q.y() - h) << QPointF(p.x() - h, p.y() + h);
    shape << p;
    QPainterPath path;
    path.addPolygon(shape);
    path.closeSubpath();
    return path;
}

// The lean of the digits: x moves right by Slant for every pixel above the digits' foot.
inline QTransform slant()
{
    const double foot = DigitTop + DigitHeight;
    return QTransform(1, 0, -Slant, 1, Slant * foot, 0);
}

inline QPainterPath digitSegment(int digit, int seg)
{
    const double left = DigitLeft + digit * DigitPitch, top = DigitTop;
    const double x0 = left + BarWidth / 2, x1 = left + DigitWidth - BarWidth / 2;
    const double y0 = top + BarWidth / 2, y1 = top + DigitHeight / 2, y2 = top + DigitHeight - BarWidth / 2;
    const double g = BarGap;
    QPainterPath path;
    switch (seg) {
    case kxpanel::SegA:
        path = bar({x0 + g, y0}, {x1 - g, y0}, BarWidth);
        break;
    case kxpanel::SegB:
        path = bar({x1, y0 + g}, {x1, y1 - g}, BarWidth);
        break;
    case kxpanel::SegC:
        path = bar({x1, y1 + g}, {x1, y2 - g}, BarWidth);
        break;
    case kxpanel::SegD:
        path = bar({x0 + g, y2}, {x1 - g, y2}, BarWidth);
        break;
    case kxpanel::SegE:
        path = bar({x0, y1 + g}, {x0, y2 - g}, BarWidth);
        break;
    case kxpanel::SegF:
        path = bar({x0, y0 + g}, {x0, y1 - g}, BarWidth);
        break;
    case kxpanel::SegG:
        path = bar({x0 + g, y1}, {x1 - g, y1}, BarWidth);
        break;
    default:
        path.addRect(QRectF(left + DigitWidth + 7, top + DigitHeight - BarWidth, BarWidth, BarWidth));
    }
    return slant().map(path);
}

struct Legend {
    int code;
    const char* text; // UTF-8
};

// The annunciator row above the digits and the setpoint row below them, left to right.
constexpr Legend TopRow[] = {{kxpanel::CentreZero, "\u21920\u2190"},
                             {kxpanel::Motion, "MOTION"},
                             {kxpanel::Gross, "GROSS"},
                             {kxpanel::Net, "NET"},
                             {kxpanel::Hold, "HOLD"},
                             {kxpanel::Total, "\u03a3 TOTAL"},
                             {kxpanel::Range1, "RANGE 1"},
                             {kxpanel::Range2, "RANGE 2"}};
constexpr Legend Units[] = {
    {kxpanel::UnitG, "g"}, {kxpanel::UnitKg, "kg"}, {kxpanel::UnitLb, "lb"}, {kxpanel::UnitT, "t"}};

constexpr double RowMargin = 26;
constexpr double TopRowY = 29;
constexpr double SetpointRowY = 209;

inline double rowCentreX(int index, int count)
{
    const double span = lcdRect().width() - 2 * RowMargin;
    return RowMargin + span * (index + 0.5) / count;
}

inline QPainterPath legendSegment(int code)
{
    for (int i = 0; i < 8; ++i)
        if (TopRow[i].code == code)
            return centredText(QString::fromUtf8(TopRow[i].text), {rowCentreX(i, 8), TopRowY}, panelFont(19));
    for (int i = 0; i < 4; ++i)
        if (Units[i].code == code)
            return centredText(QString::fromLatin1(Units[i].text),
                               {790.0 + (i % 2) * 72, 90.0 + (i / 2) * 60}, panelFont(40, false));
    const int setpoint = code - kxpanel::Setpoint1; // 0 to 7
    return centredText(QStringLiteral("SP%1").arg(setpoint + 1), {rowCentreX(setpoint, 8), SetpointRowY},
                       panelFont(18));
}

// The shape of segment code (0 to 68) in LCD coordinates.
inline QPainterPath segmentPath(int code)
{
    if (code < kxpanel::DigitCount * kxpanel::SegmentsPerDigit)
        return digitSegment(code / kxpanel::SegmentsPerDigit, code % kxpanel::SegmentsPerDigit);
    if (code == kxpanel::Minus) {
        const double y = DigitTop + DigitHeight / 2;
        return slant().map(bar({DigitLeft - 50, y}, {DigitLeft - 14, y}, BarWidth));
    }
    return legendSegment(code);
}

inline QRectF keyRect(int key)
{
    return QRectF(FirstKeyLeft + key * KeyPitch, KeyTop, KeyWidth, KeyHeight);
}

// The pressable shape of a key (0 to 4) in picture coordinates.
inline QPainterPath keyPath(int key)
{
    QPainterPath path;
    path.addRoundedRect(keyRect(key), KeyRadius, KeyRadius);
    return path;
}

inline QString keyLabel(int key)
{
    static const char* const labels[] = {"ZERO", "TARE", "GROSS/NET", "PRINT", "FUNCTION"};
    return QString::fromLatin1(labels[key]);
}

} // namespace kxpanelgen
