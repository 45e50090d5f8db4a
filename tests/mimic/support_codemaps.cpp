/*
 * Builds a code map's bytes in memory and writes bytes to a file as two separate steps, so tests
 * can cut or patch them in between.
 */
#include "support_codemaps.h"

#include <QFile>
#include <QtEndian>

namespace kxtest
{

namespace
{

template <typename T> void append(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

QByteArray codeMapBytes(int width, int height, int codeCount, const std::function<int(int, int)>& code)
{
    QByteArray out;
    append<qint32>(out, width);
    append<qint32>(out, height);
    append<qint32>(out, codeCount);
    // Columns go out whole, so cell (x, y) starts at byte 12 + 2 * (x * height + y).
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            append<quint16>(out, static_cast<quint16>(code(x, y)));
    return out;
}

bool writeBytes(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace kxtest
