// The reply parser: any bytes, with and without hexadecimal digits and the mnemonic, then
// every accessor on every field with ranges taken from the input.
#include "FuzzSupport.h"
#include "comms.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kxfuzz::Input input(data, size);
    const uint8_t flags = input.take();
    const qint32 min = static_cast<int8_t>(input.take()) * 1000;
    const qint32 max = min + input.take() * 100000;
    Tcommsobj parser;
    parser.Parse(input.rest(), flags & 1, flags & 2);
    for (int i = -1; i <= parser.FieldCount() + 1; ++i) {
        qint32 value = 0, decimals = 0;
        if (parser.GetInteger(i, value, min, max, decimals))
            kxfuzz::require(value >= min && value <= max, "integer within its range");
        parser.GetInteger(i, value, INT_MIN, INT_MAX);
        QByteArray text;
        if (parser.GetText(i, text, flags >> 4, (flags >> 4) + 8))
            kxfuzz::require(text.size() >= (flags >> 4) && text.size() <= (flags >> 4) + 8,
                            "text within its length");
    }
    return 0;
}
