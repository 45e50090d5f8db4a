#pragma once
// Rasterises the segment map and the key map from PanelGeometry, without anti-aliasing, and
// encodes a map in the PB2 format the viewer reads.
#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace kxpanelgen
{

// One code per pixel, row-major; codeCount itself is the background.
struct CodeGrid {
    int width = 0;
    int height = 0;
    int codeCount = 0;
    std::vector<quint16> codes;
    int at(int x, int y) const { return codes[static_cast<size_t>(y) * width + x]; }
};

class PanelMaps
{
public:
    // The LCD rectangle at its size in the picture, segments 0 to 68, background 69.
    static CodeGrid segmentMap();
    // The whole picture, keys 0 to 4, background 5.
    static CodeGrid keyMap();
    // Little-endian header (width, height, code count), then the cells column by column.
    static QByteArray encodePb2(const CodeGrid& grid);
};

} // namespace kxpanelgen
