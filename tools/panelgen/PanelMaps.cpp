/*
 * Paints each shape into an off-screen image in a colour that spells its code, then reads the
 * pixels back as a grid of codes. Both maps share this routine and differ in size, code count and
 * shape function. The encoder reorders a grid into bytes for the caller to write out.
 */
#include "PanelMaps.h"

#include "PanelGeometry.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <functional>

namespace kxpanelgen
{

namespace
{

// The code travels in the colour's green and blue bytes; painting without anti-aliasing keeps
// every pixel exactly one code.
QColor codeColour(int code)
{
    return QColor(0, (code >> 8) & 0xFF, code & 0xFF);
}

CodeGrid rasterise(QSize size, int codeCount, const std::function<QPainterPath(int)>& shape)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(codeColour(codeCount));
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        // Codes are painted in rising order, so where shapes overlap the higher code wins.
        for (int code = 0; code < codeCount; ++code)
            p.fillPath(shape(code), codeColour(code));
    }
    CodeGrid grid{size.width(), size.height(), codeCount, {}};
    grid.codes.reserve(static_cast<size_t>(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y) {
        // The low 16 bits hold green and blue, so code 68 reads back from 0x0044.
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            grid.codes.push_back(static_cast<quint16>(row[x] & 0xFFFF));
    }
    return grid;
}

void appendLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

CodeGrid PanelMaps::segmentMap()
{
    return rasterise(lcdRect().size(), kxpanel::SegmentCodeCount, segmentPath);
}

CodeGrid PanelMaps::keyMap()
{
    return rasterise(QSize(PictureWidth, PictureHeight), kxpanel::KeyCodeCount, keyPath);
}

QByteArray PanelMaps::encodePb2(const CodeGrid& grid)
{
    QByteArray out;
    out.reserve(12 + 2 * grid.codes.size());
    appendLittleEndian(out, static_cast<quint32>(grid.width), 4);
    appendLittleEndian(out, static_cast<quint32>(grid.height), 4);
    appendLittleEndian(out, static_cast<quint32>(grid.codeCount), 4);
    // Columns run outermost although the grid is row-major: cell (0, 1) comes second, at byte 14.
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y)
            appendLittleEndian(out, static_cast<quint32>(grid.at(x, y)), 2);
    return out;
}

} // namespace kxpanelgen
