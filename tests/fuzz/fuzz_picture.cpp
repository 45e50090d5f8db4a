// Panel pictures: any bytes as a JPEG or a bitmap are decoded or refused, never more than the
// size limit decoded.
#include "FuzzSupport.h"
#include "PanelImage.h"
#include "ViewerError.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kxfuzz::Input input(data, size);
    const QString suffix = input.take() & 1 ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    try {
        const QImage image = kx::loadPanelImage(kxfuzz::scratchFile(input.rest(), suffix));
        kxfuzz::require(image.width() <= kx::MaxPictureSide && image.height() <= kx::MaxPictureSide,
                        "picture within the size limit");
    } catch (const kx::ViewerError&) {
    }
    return 0;
}
