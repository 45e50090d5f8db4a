#include "PanelArtist.h"

#include "PanelGeometry.h"
#include "PanelMaps.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace kxpanelgen
{

namespace
{

const QRectF Picture(0, 0, PictureWidth, PictureHeight);

QColor grey(int level, int alpha = 255)
{
    return QColor(level, level, level + 4, alpha);
}

QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A soft shadow as a stack of widening, fading outlines: enough for a still picture.
void softShadow(QPainter& p, const QRectF& r, double radius, QPointF offset, int spread, int alpha)
{
    p.setPen(Qt::NoPen);
    for (int i = spread; i > 0; --i) {
        p.setBrush(QColor(0, 0, 0, alpha / spread));
        p.drawRoundedRect(r.translated(offset).adjusted(-i, -i, i, i), radius + i, radius + i);
    }
}

void fillText(QPainter& p, const QString& text, QPointF centre, const QFont& font, const QColor& colour)
{
    p.fillPath(centredText(text, centre, font), colour);
}

// Light from the upper left: a bright edge on top and left, a dark one below and right.
void bevel(QPainter& p, const QRectF& r, double radius, const QColor& light, const QColor& dark, double width)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, light);
    g.setColorAt(0.5, QColor(light.red(), light.green(), light.blue(), 0));
    g.setColorAt(0.5001, QColor(dark.red(), dark.green(), dark.blue(), 0));
    g.setColorAt(1, dark);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(g), width));
    p.drawRoundedRect(r, radius, radius);
}

// The usual printer pictogram: paper in, a body, paper out.
void drawPrinterSymbol(QPainter& p, QPointF c, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath body;
    body.addRoundedRect(QRectF(c.x() - 19, c.y() - 7, 38, 17), 3, 3);
    QPainterPath slot;
    slot.addRect(QRectF(c.x() - 12, c.y() + 3, 24, 3));
    p.drawPath(body.subtracted(slot));
    p.drawRect(QRectF(c.x() - 11, c.y() - 15, 22, 6));
    p.drawRect(QRectF(c.x() - 10, c.y() + 6, 20, 11));
}

// The nearest shade inside the two bands that the press feedback darkens (keepPressReadable).
int pressReadable(int shade)
{
    return shade < 160 ? std::clamp(shade, 76, 115) : std::clamp(shade, 204, 243);
}

} // namespace

QImage PanelArtist::draw()
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(QColor(58, 61, 66));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawHousing(p);
    drawLcdWindow(p);
    drawGlass(p);
    drawBranding(p);
    drawKeyField(p);
    for (int key = 0; key < kxpanel::KeyCodeCount; ++key)
        drawKey(p, key);
    p.end();
    keepPressReadable(image);
    return image;
}

void PanelArtist::drawHousing(QPainter& p)
{
    const QRectF outer = Picture.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(outer, QColor(122, 127, 134), QColor(78, 82, 88)));
    p.drawRoundedRect(outer, 26, 26);
    bevel(p, outer.adjusted(1.5, 1.5, -1.5, -1.5), 25, QColor(220, 224, 230, 200), QColor(20, 22, 25, 220),
          3);

    // The membrane overlay that carries the window and the keys.
    const QRectF face = outer.adjusted(24, 24, -24, -24);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 32, 36));
    p.drawRoundedRect(face.adjusted(-3, -3, 3, 3), 16, 16);
    p.setBrush(vertical(face, QColor(56, 60, 67), QColor(38, 41, 46)));
    p.drawRoundedRect(face, 14, 14);
    bevel(p, face.adjusted(1, 1, -1, -1), 13, QColor(120, 126, 136, 150), QColor(10, 11, 13, 160), 1.5);

    // A faint sheen across the overlay, as a matt polyester film shows under room light.
    QLinearGradient sheen(face.topLeft(), face.bottomRight());
    sheen.setColorAt(0, QColor(255, 255, 255, 14));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(face, 14, 14);

    const double inset = 13;
    for (QPointF c :
         {QPointF(inset, inset), QPointF(PictureWidth - inset, inset), QPointF(inset, PictureHeight - inset),
          QPointF(PictureWidth - inset, PictureHeight - inset)})
        drawScrew(p, c);
}

void PanelArtist::drawScrew(QPainter& p, QPointF c)
{
    const double r = 7.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 32, 35, 170));
    p.drawEllipse(c + QPointF(0.8, 1.2), r + 1.2, r + 1.2);
    QRadialGradient head(c - QPointF(2.5, 2.5), r * 1.6);
    head.setColorAt(0, QColor(214, 217, 222));
    head.setColorAt(1, QColor(96, 100, 106));
    p.setBrush(head);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(44, 46, 50), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-4.2, 2.2), c + QPointF(4.2, -2.2));
    p.drawLine(c + QPointF(-2.2, -4.2), c + QPointF(2.2, 4.2));
}

void PanelArtist::drawLcdWindow(QPainter& p)
{
    const QRectF lcd = lcdRect();
    // The window frame printed on the overlay, then the recess that the glass sits in.
    const QRectF frame = lcd.adjusted(-30, -30, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(frame, QColor(24, 26, 29), QColor(32, 34, 38)));
    p.drawRoundedRect(frame, 12, 12);
    bevel(p, frame, 12, QColor(8, 9, 10, 230), QColor(130, 136, 146, 170), 2);
    const QRectF recess = lcd.adjusted(-12, -12, 12, 12);
    p.setBrush(QColor(6, 7, 8));
    p.drawRoundedRect(recess, 6, 6);
    bevel(p, recess, 6, QColor(0, 0, 0, 255), QColor(70, 76, 84, 200), 2);
}

void PanelArtist::drawGlass(QPainter& p)
{
    const QRectF glass = lcdRect();
    p.setPen(Qt::NoPen);
    QLinearGradient base(glass.topLeft(), glass.bottomLeft());
    base.setColorAt(0, QColor(24, 36, 30));
    base.setColorAt(1, QColor(12, 20, 17));
    p.setBrush(base);
    p.drawRect(glass);

    p.save();
    p.translate(glass.topLeft());
    for (int code = 0; code < kxpanel::SegmentCodeCount; ++code)
        p.fillPath(segmentPath(code), QColor(33, 47, 39));
    p.restore();

    // Light falling on the cover glass: a broad diagonal band and a soft darkening at the rim.
    QLinearGradient reflection(glass.topLeft(), QPointF(glass.left() + 520, glass.bottom() + 140));
    reflection.setColorAt(0, QColor(255, 255, 255, 26));
    reflection.setColorAt(0.42, QColor(255, 255, 255, 10));
    reflection.setColorAt(0.43, QColor(255, 255, 255, 0));
    p.setBrush(reflection);
    p.drawRect(glass);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 60 - 10 * i), 1));
        p.drawRect(glass.adjusted(0.5 + i, 0.5 + i, -0.5 - i, -0.5 - i));
    }
}

void PanelArtist::drawBranding(QPainter& p)
{
    const QRectF lcd = lcdRect();
    const double left = lcd.right() + 58, right = PictureWidth - 52;
    const double centre = (left + right) / 2;

    // A neutral maker mark: a ring around a stylised beam balance.
    const QPointF mark(centre, lcd.top() + 40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(196, 200, 206), 3));
    p.drawEllipse(mark, 24, 24);
    p.setPen(QPen(QColor(196, 200, 206), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(mark + QPointF(-14, -4), mark + QPointF(14, -4));
    p.drawLine(mark + QPointF(0, -12), mark + QPointF(0, 13));
    p.drawLine(mark + QPointF(-8, 13), mark + QPointF(8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 200, 206));
    p.drawPie(QRectF(mark.x() - 20, mark.y() - 4, 12, 12), 180 * 16, 180 * 16);
    p.drawPie(QRectF(mark.x() + 8, mark.y() - 4, 12, 12), 180 * 16, 180 * 16);
    fillText(p, QStringLiteral("PRECISION WEIGHING"), mark + QPointF(0, 44), panelFont(13), grey(170));

    const QPointF model(centre, lcd.top() + 150);
    fillText(p, QStringLiteral("KX7300"), model + QPointF(1.5, 2), panelFont(56, false),
             QColor(0, 0, 0, 150));
    fillText(p, QStringLiteral("KX7300"), model, panelFont(56, false), QColor(232, 235, 240));
    p.fillRect(QRectF(left + 12, model.y() + 38, right - left - 24, 3), QColor(208, 170, 40));
    fillText(p, QStringLiteral("LOAD CELL INDICATOR"), model + QPointF(0, 62), panelFont(15), grey(168));
    fillText(p, QStringLiteral("RS-232  \u00b7  RS-485  \u00b7  ETHERNET  \u00b7  8 SETPOINTS"),
             QPointF(PictureWidth / 2.0, PictureHeight - 50), panelFont(13), grey(118));
}

void PanelArtist::drawKeyField(QPainter& p)
{
    const QRectF first = keyRect(0), last = keyRect(kxpanel::KeyCodeCount - 1);
    const QRectF field(first.left() - 26, first.top() - 26, last.right() - first.left() + 52,
                       first.height() + 52);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(field, QColor(34, 36, 40), QColor(44, 47, 52)));
    p.drawRoundedRect(field, 16, 16);
    bevel(p, field, 16, QColor(12, 13, 15, 200), QColor(110, 116, 126, 140), 1.5);
}

void PanelArtist::drawKey(QPainter& p, int key)
{
    const QRectF r = keyRect(key);
    softShadow(p, r, KeyRadius, QPointF(2, 4), 6, 120);

    // Raised membrane dome: light above, darker at the foot, a lit upper rim. Every colour of
    // the face lies in the bands that the press feedback darkens (see keepPressReadable).
    const bool accent = key == kxpanel::KeyFunction;
    const QColor top = accent ? QColor(84, 100, 113) : QColor(108, 110, 113);
    const QColor foot = accent ? QColor(80, 86, 108) : QColor(82, 84, 89);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r, top, foot));
    p.drawPath(keyPath(key));
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 14));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawRoundedRect(r.adjusted(4, 3, -4, -r.height() / 2), KeyRadius - 3, KeyRadius - 3);
    bevel(p, r.adjusted(1, 1, -1, -1), KeyRadius - 1, QColor(214, 216, 220), QColor(80, 82, 86), 2);

    const QPointF centre = r.center();
    const QPointF symbol = centre + QPointF(0, -20);
    const QColor symbolColour(212, 214, 218);
    if (key == kxpanel::KeyPrint) {
        drawPrinterSymbol(p, symbol, symbolColour);
    } else {
        static const char* const symbols[] = {"\u21920\u2190", "T", "G/N", "", "F"};
        fillText(p, QString::fromUtf8(symbols[key]), symbol, panelFont(30, false), symbolColour);
    }
    fillText(p, keyLabel(key), centre + QPointF(0, 28), panelFont(21), QColor(240, 242, 245));
}

// The mimic shows a pressed key by XOR-ing each colour byte of its pixels with 0x44. A byte
// with bit 6 set loses about 64 by that, one with bit 6 clear gains 64, so a face whose shades
// cross a multiple of 64 turns into bright and dark stripes. Every pixel of a key is therefore
// held in the two bands that darken, 76 to 115 and 204 to 243, far enough inside them that the
// JPEG's small errors do not carry a byte across; pressed, the whole key reads as in shadow.
void PanelArtist::keepPressReadable(QImage& image)
{
    const CodeGrid keys = PanelMaps::keyMap();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (keys.at(x, y) >= keys.codeCount)
                continue;
            const QRgb c = row[x];
            row[x] = qRgb(pressReadable(qRed(c)), pressReadable(qGreen(c)), pressReadable(qBlue(c)));
        }
    }
}

} // namespace kxpanelgen
