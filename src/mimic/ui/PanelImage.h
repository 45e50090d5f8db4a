#pragma once
// Loading of the panel picture for the mimic: a Windows bitmap or a JPEG (decoded with
// TurboJPEG), chosen by the file name's extension as the mimic's configuration names it.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kx
{

// The largest picture accepted: a side and a pixel count far beyond any screen, well below
// what would exhaust memory when decoded.
constexpr int MaxPictureSide = 16384;
constexpr qint64 MaxPicturePixels = 64'000'000;

enum class PanelImageFormat { Bitmap, Jpeg, Unknown };

// ".BMP" is a bitmap and ".JPG" a JPEG, compared without case on the extension from the
// last dot; anything else (".jpeg" and ".png" included) is Unknown.
PanelImageFormat panelImageFormat(const QString& fileName);

// Reads and decodes the picture as the format says, into a 32-bit RGB image.
// Throws kx::ViewerError "Cannot open file %s" when the file cannot be read,
// "Invalid picture file %s" when it cannot be decoded or claims a size beyond the limits above, and "Image
// format not recognised" for PanelImageFormat::Unknown.
QImage loadPanelImage(const QString& fileName, PanelImageFormat format);
// Same, with the format taken from the file name.
QImage loadPanelImage(const QString& fileName);

// Decodes JPEG bytes with TurboJPEG; a null image when they are not a JPEG or claim a size
// beyond the limits.
QImage decodeJpeg(const QByteArray& data);

} // namespace kx
