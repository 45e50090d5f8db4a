#pragma once
// Loading of the panel picture for the mimic: a Windows bitmap or a JPEG (decoded with
// TurboJPEG), chosen by the file name's extension as the mimic's configuration names it.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace kx
{

enum class PanelImageFormat { Bitmap, Jpeg, Unknown };

// ".BMP" is a bitmap and ".JPG" a JPEG, compared without case on the extension from the
// last dot; anything else (".jpeg" and ".png" included) is Unknown.
PanelImageFormat panelImageFormat(const QString& fileName);

// Reads and decodes the picture as the format says, into a 32-bit RGB image.
// Throws kx::ViewerError "Cannot open file %s" when the file cannot be read,
// "Invalid picture file %s" when it cannot be decoded, and "Image format not recognised"
// for PanelImageFormat::Unknown.
QImage loadPanelImage(const QString& fileName, PanelImageFormat format);
// Same, with the format taken from the file name.
QImage loadPanelImage(const QString& fileName);

// Decodes JPEG bytes with TurboJPEG; a null image when they are not a JPEG.
QImage decodeJpeg(const QByteArray& data);

} // namespace kx
