// The version block reader: any file bytes give a block or none, and its values can be read.
#include "FuzzSupport.h"
#include "VersionResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto block = TVersionResource::Find(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (!block)
        return 0;
    quint16 language = 0, codePage = 0;
    if (block->FirstTranslation(language, codePage))
        (void)block->Value("\\StringFileInfo\\" +
                           QString::asprintf("%.4x%.4x", language, codePage).toLatin1() + "\\ProductName");
    return 0;
}
