/*
 * Turns a panel picture file into a 32-bit RGB image: the extension picks the decoder, the whole
 * file is read into memory, and the decoder checks the size claimed in the header before it
 * decodes any pixels. A decoder signals failure with a null image, which loadPanelImage turns into
 * a ViewerError naming the file.
 */
#include "PanelImage.h"

#include "ViewerError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <turbojpeg.h>

#include <memory>

namespace kx
{

namespace
{

QByteArray readPicture(const QString& fileName)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw ViewerError(QStringLiteral("Cannot open file %1").arg(fileName));
    return file.readAll();
}

// A picture header can claim any size; refuse one no panel picture needs before its pixels
// are allocated (a 700-byte JPEG can claim 20000 x 20000 pixels, 1.6 GB decoded).
bool plausibleSize(qint64 width, qint64 height)
{
    // Both sides must be positive, so the invalid size of an unreadable header fails here too. The
    // 64-bit product cannot overflow: 8000 x 8000 just passes, while 16384 x 16384 meets the side
    // limit but exceeds the pixel limit.
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height <= MaxPicturePixels;
}

QImage decodeBitmap(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();
    if (!plausibleSize(size.width(), size.height()))
        return {};
    return reader.read();
}

struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

PanelImageFormat panelImageFormat(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The dot stays in the extension, so "panel.v2.jpg" gives ".JPG"; a name without a dot gives
    // an empty string and ends as Unknown.
    const QString extension = dot < 0 ? QString() : fileName.mid(dot).toUpper();
    if (extension == QLatin1String(".BMP"))
        return PanelImageFormat::Bitmap;
    if (extension == QLatin1String(".JPG"))
        return PanelImageFormat::Jpeg;
    return PanelImageFormat::Unknown;
}

QImage decodeJpeg(const QByteArray& data)
{
    // The handle is destroyed on every return path below, including the early failures.
    std::unique_ptr<void, TurboJpegCloser> handle(tjInitDecompress());
    if (!handle || data.isEmpty())
        return {};
    auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(handle.get(), bytes, data.size(), &width, &height, &subsampling, &colourSpace) !=
        0)
        return {};
    if (!plausibleSize(width, height))
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // RGB32 keeps a pixel as one 32-bit word 0xFFRRGGBB; TurboJPEG fills the alpha byte with 0xFF.
    const int pixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRA : TJPF_ARGB;
    // Rows are decoded straight into the image's own buffer, so its stride is passed along; on a
    // nonzero result the partly filled image is dropped.
    if (tjDecompress2(handle.get(), bytes, data.size(), image.bits(), width, image.bytesPerLine(), height,
                      pixelFormat, TJFLAG_ACCURATEDCT) != 0)
        return {};
    return image;
}

QImage loadPanelImage(const QString& fileName, PanelImageFormat format)
{
    // Checked before the file is touched, so an unknown extension is reported even when the file
    // does not exist.
    if (format == PanelImageFormat::Unknown)
        throw ViewerError(QStringLiteral("Image format not recognised"));
    const QByteArray data = readPicture(fileName);
    QImage image = format == PanelImageFormat::Jpeg ? decodeJpeg(data) : decodeBitmap(data);
    if (image.isNull())
        throw ViewerError(QStringLiteral("Invalid picture file %1").arg(fileName));
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

QImage loadPanelImage(const QString& fileName)
{
    return loadPanelImage(fileName, panelImageFormat(fileName));
}

} // namespace kx
