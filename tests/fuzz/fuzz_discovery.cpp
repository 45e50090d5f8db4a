// Discovery answers: any datagram text fills the device's fields from well-formed XML only;
// anything else leaves every field but the sender's address empty.
#include "FuzzSupport.h"
#include "QuorvikDevice.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TQuorvikDevice device;
    device.ParseReply(text, "10.1.2.3");
    kxfuzz::require(device.IPAddress == "10.1.2.3", "the sender's address is kept");
    pugi::xml_document document;
    const bool wellFormed = document.load_buffer(text.constData(), static_cast<size_t>(text.size()));
    if (!wellFormed) {
        const auto fields = device.Fields();
        for (size_t i = 1; i < fields.size(); ++i)
            kxfuzz::require(fields[i].isEmpty(), "a text that is not well-formed fills nothing",
                            text.left(100));
    }
    return 0;
}
