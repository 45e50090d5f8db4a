/*
 * Encodes images as JPEG or BMP bytes in memory and writes bytes to disk as a separate step,
 * reporting failures as std::runtime_error.
 */
#include "PanelFiles.h"

#include <QBuffer>
#include <QSaveFile>
#include <memory>
#include <stdexcept>
#include <turbojpeg.h>

namespace kxpanelgen
{

namespace
{

// Lets unique_ptr release the compressor on every way out of encodeJpeg, the throw included.
struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

QByteArray PanelFiles::encodeJpeg(const QImage& image, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::unique_ptr<void, TurboJpegCloser> handle(tjInitCompress());
    // Starting from null lets TurboJPEG allocate the buffer, which therefore has to go back
    // through tjFree once its bytes are copied.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // RGB32 pixels are 32-bit integers, so their bytes lie as B, G, R, X on a little-endian
    // machine and X, R, G, B on a big-endian one.
    const int pixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
    // Full chroma resolution keeps the key legends and the model name crisp.
    if (!handle ||
        tjCompress2(handle.get(), rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()),
                    rgb.height(), pixelFormat, &jpeg, &size, TJSAMP_444, quality, TJFLAG_ACCURATEDCT) != 0)
        throw std::runtime_error(std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle.get()));
    QByteArray out(reinterpret_cast<const char*>(jpeg), static_cast<qsizetype>(size));
    tjFree(jpeg);
    return out;
}

QByteArray PanelFiles::encodeBitmap(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw std::runtime_error("bitmap encoding failed");
    return out;
}

void PanelFiles::write(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // commit runs only after a complete write; until then an existing file at the path keeps its
    // old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace kxpanelgen
