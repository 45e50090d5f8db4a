#pragma once
// Paints the picture of the KX7300's front panel: housing, the unlit LCD with its faint ghost
// segments, the keys and the model name, all placed by PanelGeometry.
#include <QImage>

class QPainter;

namespace kxpanelgen
{

class PanelArtist
{
public:
    // The whole panel, PictureWidth x PictureHeight, 32-bit RGB.
    static QImage draw();

private:
    static void drawHousing(QPainter& p);
    static void drawLcdWindow(QPainter& p);
    static void drawGlass(QPainter& p);
    static void drawBranding(QPainter& p);
    static void drawKeyField(QPainter& p);
    static void drawKey(QPainter& p, int key);
    static void drawScrew(QPainter& p, QPointF centre);
    static void keepPressReadable(QImage& image);
};

} // namespace kxpanelgen
