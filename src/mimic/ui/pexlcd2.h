#pragma once
// TPexLCD draws the indicator's LCD onto a mimic's panel picture: it keeps one on/off state
// per segment number, set from display data, and colours the pixels of lit segments.
#include "pexbitmap2.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class TPexLCD
{
public:
    // Segment states that exist, all lit, before the first map is loaded.
    static constexpr int InitialSegmentCount = 500;

    TPexLCD();

    // Character i of the text sets segments 4i to 4i+3 from one hexadecimal digit, most
    // significant bit first; any other character turns its four segments off. Segments past
    // the text keep their state. The caller repaints; true when a segment changed.
    bool SetDisplayData(const QByteArray& text);
    // Stores the state when index is a segment of the map; otherwise does nothing.
    void SetSegment(int index, bool state);

    // Reads the segment map file and scales it to width x height; the segment states are kept.
    // Throws kx::ViewerError when the file cannot be read: the old map and states stay, and
    // the size counts as requested, so the next Paint of the same size does not retry.
    void LoadMap(int width, int height, const QString& fileName);
    // Copies the canvas rectangle (x, y, width, height) as the clean LCD under the segments.
    void CaptureBackground(int x, int y, const QImage& canvas, int height, int width);
    // Composes the LCD off-screen from the captured background and the lit segments and
    // copies it onto the canvas at (x, y). Reloads the map first when the size changed.
    // The canvas must be a 32-bit image; another one is converted to RGB32 first. Returns the
    // rectangle of the canvas it wrote: empty when the canvas already showed the LCD as it is.
    QRect Paint(int x, int y, QImage& canvas, int height, int width);

    QColor OnColour() const { return FOnColour; }
    void SetOnColour(const QColor& colour);

    // Read-only views for the mimic control and for tests.
    const TPexBitmap& SegmentMap() const { return FSegmentMap; }
    // The size asked for by the last map load, none before the first attempt.
    const std::optional<QSize>& MapSize() const { return FMapSize; }
    int SegmentCount() const { return static_cast<int>(FSegmentStates.size()); }
    bool SegmentLit(int index) const;
    const QImage& Background() const { return FBackground; }
    const QImage& Composite() const { return FComposite; }

private:
    // A stretch of one segment's pixels in one row of the map.
    struct Run {
        int x;
        int y;
        int length;
        int code;
    };

    void BuildRuns();
    QRect Compose();

    QImage FBackground;
    QImage FComposite;
    TPexBitmap FSegmentMap;
    std::optional<QSize> FMapSize;
    QColor FOnColour{255, 255, 0};
    QRgb FOnPixel = qRgb(255, 255, 0);
    std::vector<quint8> FSegmentStates;
    // The segment pixels of the map as runs, row by row (FRowStart[y] is the first run of
    // row y): a repaint then fills lit runs instead of testing every pixel's code.
    std::vector<Run> FRuns;
    std::vector<int> FRowStart;
    // The runs of each segment (indexes into FRuns), for redrawing the segments that changed.
    std::vector<std::vector<int>> FRunsOfSegment;
    // The states Composite shows; empty when it must be drawn afresh.
    std::vector<quint8> FShownStates;
    // The canvas the composite was last copied onto, as it was left (its cache key), and where.
    qint64 FCopiedKey = 0;
    QPoint FCopiedAt;
};
