#include "pexlcd2.h"

#include <QRect>
#include <algorithm>
#include <cstring>

namespace
{

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Copies width pixels of 32 bits: the LCD is always placed as a plain copy of its pixels.
void copyPixels(const uchar* from, uchar* to, int width)
{
    std::memcpy(to, from, static_cast<size_t>(width) * sizeof(QRgb));
}

void ensure32Bit(QImage& image)
{
    if (!image.isNull() && image.depth() != 32)
        image.convertTo(QImage::Format_RGB32);
}

} // namespace

TPexLCD::TPexLCD() : FSegmentStates(InitialSegmentCount, 1) {}

bool TPexLCD::SetDisplayData(const QByteArray& text)
{
    bool changed = false;
    const int segments = std::min(FSegmentMap.CodeCount(), SegmentCount());
    for (int i = 0; i < text.size() && 4 * i < segments; ++i) {
        const int digit = hexDigit(text[i]);
        for (int bit = 0; bit < 4 && 4 * i + bit < segments; ++bit) {
            const quint8 state = (digit & (8 >> bit)) ? 1 : 0;
            quint8& held = FSegmentStates[4 * i + bit];
            changed = changed || held != state;
            held = state;
        }
    }
    return changed;
}

void TPexLCD::SetSegment(int index, bool state)
{
    if (index >= 0 && index < FSegmentMap.CodeCount() && index < SegmentCount())
        FSegmentStates[index] = state ? 1 : 0;
}

bool TPexLCD::SegmentLit(int index) const
{
    return index >= 0 && index < SegmentCount() && FSegmentStates[index] != 0;
}

void TPexLCD::SetOnColour(const QColor& colour)
{
    FOnColour = colour;
    FOnPixel = colour.rgb() | 0xFF000000u;
    FShownStates.clear();
}

void TPexLCD::LoadMap(int width, int height, const QString& fileName)
{
    // Set before reading, so a file that cannot be read is not tried again at this size.
    FMapSize = QSize(width, height);
    TPexBitmap loaded;
    loaded.LoadFromFile(fileName);
    FSegmentMap.AssignScaled(loaded, width, height);
    FSegmentStates.resize(static_cast<size_t>(FSegmentMap.CodeCount()) + 1, 0);
    BuildRuns();
    FShownStates.clear();
}

void TPexLCD::BuildRuns()
{
    FRuns.clear();
    FRowStart.assign(1, 0);
    const int segments = FSegmentMap.CodeCount();
    FRunsOfSegment.assign(static_cast<size_t>(std::max(segments, 0)), {});
    for (int y = 0; y < FSegmentMap.Height(); ++y) {
        const quint16* codes = FSegmentMap.CodeRow(y);
        for (int x = 0; x < FSegmentMap.Width();) {
            const int code = codes[x];
            const int start = x;
            while (x < FSegmentMap.Width() && codes[x] == code)
                ++x;
            if (code < segments) {
                FRunsOfSegment[code].push_back(static_cast<int>(FRuns.size()));
                FRuns.push_back({start, y, x - start, code});
            }
        }
        FRowStart.push_back(static_cast<int>(FRuns.size()));
    }
}

void TPexLCD::CaptureBackground(int x, int y, const QImage& canvas, int height, int width)
{
    // Parts of the rectangle outside the canvas come out black rather than failing.
    FBackground = canvas.copy(QRect(x, y, std::max(width, 0), std::max(height, 0)));
    ensure32Bit(FBackground);
    FComposite = FBackground.copy();
    FShownStates.clear();
}

QRect TPexLCD::Paint(int x, int y, QImage& canvas, int height, int width)
{
    if (!FMapSize || *FMapSize != QSize(width, height)) {
        // With no map read yet there is nothing to reload: the LCD stays as the picture shows it.
        if (FSegmentMap.FileName().isEmpty())
            FMapSize = QSize(width, height);
        else
            LoadMap(width, height, FSegmentMap.FileName());
    }
    if (FComposite.isNull())
        return {};
    const QRect composed = Compose();
    ensure32Bit(canvas);
    // A canvas that still holds the last copy, untouched since (any write to an image changes
    // its key), needs only what changed; any other gets the whole LCD.
    const bool asLeft = FCopiedKey == canvas.cacheKey() && FCopiedAt == QPoint(x, y);
    const QRect source = asLeft ? composed : FComposite.rect();
    const QRect target = source.translated(x, y).intersected(canvas.rect());
    for (int row = target.top(); row <= target.bottom(); ++row)
        copyPixels(FComposite.constScanLine(row - y) + (target.left() - x) * sizeof(QRgb),
                   canvas.scanLine(row) + target.left() * sizeof(QRgb), target.width());
    FCopiedKey = canvas.cacheKey();
    FCopiedAt = QPoint(x, y);
    return target;
}

// Brings Composite to the clean background with the lit segments in OnColour, and returns the
// rectangle that changed. After a new background, map or colour it is drawn afresh; otherwise
// only the runs of segments whose state changed since the last repaint are redrawn, each
// going-out run from the clean background, so the result is the same and a repaint with no
// change costs nothing.
QRect TPexLCD::Compose()
{
    const int columns = FComposite.width();
    const int rows = std::min(FComposite.height(), static_cast<int>(FRowStart.size()) - 1);
    QRect changed;
    if (FShownStates.empty()) {
        for (int row = 0; row < FComposite.height(); ++row) {
            QRgb* pixels = reinterpret_cast<QRgb*>(FComposite.scanLine(row));
            copyPixels(FBackground.constScanLine(row), reinterpret_cast<uchar*>(pixels), columns);
            if (row >= rows)
                continue;
            for (int r = FRowStart[row]; r < FRowStart[row + 1]; ++r) {
                const Run& run = FRuns[r];
                if (FSegmentStates[run.code] != 0 && run.x < columns)
                    std::fill_n(pixels + run.x, std::min(run.length, columns - run.x), FOnPixel);
            }
        }
        changed = FComposite.rect();
    } else {
        for (size_t code = 0; code < FRunsOfSegment.size(); ++code) {
            const bool lit = FSegmentStates[code] != 0;
            if (lit == (FShownStates[code] != 0))
                continue;
            for (const int r : FRunsOfSegment[code]) {
                const Run& run = FRuns[r];
                if (run.x >= columns || run.y >= rows)
                    continue;
                const int length = std::min(run.length, columns - run.x);
                QRgb* pixels = reinterpret_cast<QRgb*>(FComposite.scanLine(run.y)) + run.x;
                if (lit)
                    std::fill_n(pixels, length, FOnPixel);
                else
                    std::copy_n(reinterpret_cast<const QRgb*>(FBackground.constScanLine(run.y)) + run.x,
                                length, pixels);
                changed |= QRect(run.x, run.y, length, 1);
            }
        }
    }
    FShownStates = FSegmentStates;
    return changed;
}
