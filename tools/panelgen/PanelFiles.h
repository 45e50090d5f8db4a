#pragma once
// Encodes the panel picture (JPEG with TurboJPEG, Windows bitmap with Qt) and writes every
// output through a temporary file renamed over the target, so a failed run leaves no half file.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kxpanelgen
{

class PanelFiles
{
public:
    static QByteArray encodeJpeg(const QImage& image, int quality);
    static QByteArray encodeBitmap(const QImage& image);
    // Throws std::runtime_error naming the file when it cannot be written.
    static void write(const QString& path, const QByteArray& data);
};

} // namespace kxpanelgen
