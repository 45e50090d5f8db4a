// Code map files: any bytes are read, or refused with an error, and scaled.
#include "FuzzSupport.h"
#include "ViewerError.h"
#include "pexbitmap2.h"

// Loads the input as a code map through a scratch file, scales it to a size the input chooses and
// reads every code of the result.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kxfuzz::Input input(data, size);
    // Each side is 0 to 1020 in steps of 4: byte 16 gives 64, and a missing byte gives 0.
    const int width = input.take() * 4;
    const int height = input.take() * 4;
    TPexBitmap map;
    try {
        map.LoadFromFile(kxfuzz::scratchFile(input.rest(), QStringLiteral(".PB2")));
    } catch (const kx::ViewerError&) {
        return 0;
    }
    TPexBitmap scaled;
    scaled.AssignScaled(map, width, height);
    for (int y = 0; y < scaled.Height(); ++y)
        for (int x = 0; x < scaled.Width(); ++x)
            (void)scaled.CodeAt(x, y);
    return 0;
}
