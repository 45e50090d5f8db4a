#include "pexbitmap2.h"

#include "ViewerError.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>

namespace
{

constexpr qint64 HeaderBytes = 12;

qint32 headerField(const QByteArray& header, int index)
{
    return qFromLittleEndian<qint32>(header.constData() + 4 * index);
}

// The source index of target index t when n targets span m sources with both ends pinned.
// A single target takes the first source, so a width or height of 1 never divides by zero.
int pinnedIndex(qint64 t, qint64 sourceCount, qint64 targetCount)
{
    if (targetCount <= 1 || sourceCount <= 0)
        return 0;
    return static_cast<int>(t * (sourceCount - 1) / (targetCount - 1));
}

} // namespace

void TPexBitmap::SetSize(int width, int height, int codeCount)
{
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    FCodeCount = codeCount;
    FCells.assign(static_cast<size_t>(FWidth) * FHeight, 0);
}

void TPexBitmap::LoadFromFile(const QString& name)
{
    FFileName = name;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw kx::ViewerError(QStringLiteral("Cannot open file %1").arg(name));
    const QByteArray header = file.read(HeaderBytes);
    const qint32 width = header.size() == HeaderBytes ? headerField(header, 0) : -1;
    const qint32 height = header.size() == HeaderBytes ? headerField(header, 1) : -1;
    const qint32 codeCount = header.size() == HeaderBytes ? headerField(header, 2) : -1;
    // A header nobody could have written must not allocate gigabytes or crash the program.
    if (width < 0 || height < 0 || codeCount < 0 || codeCount > MaxCodeCount ||
        qint64(width) * height > MaxFileCells)
        throw kx::ViewerError(QStringLiteral("Invalid code map file %1").arg(name));
    SetSize(width, height, codeCount);
    // Cells the file does not hold keep their 0.
    const QByteArray cells = file.read(qint64(width) * height * 2);
    const uchar* next = reinterpret_cast<const uchar*>(cells.constData());
    qint64 left = cells.size() / 2;
    for (int x = 0; x < FWidth && left > 0; ++x)
        for (int y = 0; y < FHeight && left > 0; ++y, --left, next += 2)
            SetCell(x, y, qFromLittleEndian<quint16>(next));
}

void TPexBitmap::AssignScaled(const TPexBitmap& source, int width, int height)
{
    if (&source == this) {
        const TPexBitmap copy = source;
        AssignScaled(copy, width, height);
        return;
    }
    // The row table is bounded; rows past it stay unmapped rather than overrun it.
    const int rows = std::min(std::max(height, 0), MaxScaledHeight);
    SetSize(width, rows, source.FCodeCount);
    FFileName = source.FFileName;
    if (FCells.empty())
        return;
    if (source.FCells.empty()) {
        // Nothing to sample: every cell is background rather than segment or key 0.
        std::fill(FCells.begin(), FCells.end(), static_cast<quint16>(std::clamp(FCodeCount, 0, 0xFFFF)));
        return;
    }
    std::vector<int> columnOf(FWidth);
    for (int x = 0; x < FWidth; ++x)
        columnOf[x] = pinnedIndex(x, source.FWidth, width);
    for (int y = 0; y < FHeight; ++y) {
        const quint16* from = source.CodeRow(pinnedIndex(y, source.FHeight, height));
        quint16* to = FCells.data() + static_cast<size_t>(y) * FWidth;
        for (int x = 0; x < FWidth; ++x)
            to[x] = from[columnOf[x]];
    }
}
