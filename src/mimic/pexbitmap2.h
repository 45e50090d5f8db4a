#pragma once
// TPexBitmap holds one code map: a grid with one 16-bit code per pixel that names an LCD
// segment or a front key, read from a PB2 file and fitted to the picture's size.
#include <QString>
#include <QtGlobal>
#include <vector>

class TPexBitmap
{
public:
    // Codes in use at creation, before any map is read.
    static constexpr int InitialCodeCount = 500;
    // The row table of a scaled map: a scaled map is at most this many cells high.
    static constexpr int MaxScaledHeight = 3001;
    // A file whose header promises more cells than this is refused, not allocated.
    static constexpr qint64 MaxFileCells = 64'000'000;
    // Codes are 16-bit, so a file claiming more codes than that cannot be right.
    static constexpr int MaxCodeCount = 0x10000;

    // Stores the extent and the code count and allocates width x height cells, all 0.
    void SetSize(int width, int height, int codeCount);
    // Reads a PB2 file (little-endian header, column-major cells). A short file leaves the
    // cells not read at 0. Throws kx::ViewerError "Cannot open file %s" when the file
    // cannot be read and "Invalid code map file %s" for a header that cannot be right.
    void LoadFromFile(const QString& name);
    // Makes this map the source scaled to width x height by nearest neighbour, corners pinned.
    // CodeCount and FileName come from the source.
    void AssignScaled(const TPexBitmap& source, int width, int height);

    // The code at (x, y), x horizontal; no bounds check.
    int CodeAt(int x, int y) const { return FCells[static_cast<size_t>(y) * FWidth + x]; }
    // The codes of row y, left to right, for loops that visit every pixel.
    const quint16* CodeRow(int y) const { return FCells.data() + static_cast<size_t>(y) * FWidth; }
    // True when (x, y) lies inside the map.
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int CodeCount() const { return FCodeCount; }
    const QString& FileName() const { return FFileName; }

private:
    void SetCell(int x, int y, quint16 code) { FCells[static_cast<size_t>(y) * FWidth + x] = code; }

    // Row-major in memory, so a repaint reads the codes in the order it writes pixels.
    std::vector<quint16> FCells;
    QString FFileName;
    int FWidth = 0;
    int FHeight = 0;
    int FCodeCount = InitialCodeCount;
};
