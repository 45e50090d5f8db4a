#include "QuorvikDevice.h"

#include <cstring>
#include <pugixml.hpp>

namespace
{

// Parsed as a fragment, so text beside the root element shows instead of being skipped; a
// document is then one element and nothing else. pugixml also keeps what it built before a
// syntax error: that must not fill columns either.
bool WellFormed(const pugi::xml_document& doc, const pugi::xml_parse_result& result)
{
    if (!result)
        return false;
    int elements = 0;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_element)
            ++elements;
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return false;
    }
    return elements == 1;
}

// The text of the element and of everything below it, back in one byte per character.
QByteArray TextOf(const pugi::xml_node& element)
{
    const std::string utf8 = pugi::xpath_query("string(.)").evaluate_string(element);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toLatin1();
}

} // namespace

const QStringList& TQuorvikDevice::ColumnTitles()
{
    static const QStringList titles{"IP Address",    "Device Class",     "Device",
                                    "Serial Number", "Software Version", "Custom Identifier",
                                    "MAC Address",   "TCP Port",         "Hostname"};
    return titles;
}

void TQuorvikDevice::ParseReply(const QByteArray& text, const QByteArray& fromIP)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default | pugi::parse_fragment,
                        pugi::encoding_latin1);
    if (!WellFormed(doc, result))
        doc.reset();
    const std::pair<const char*, QByteArray TQuorvikDevice::*> fields[] = {
        {"class", &TQuorvikDevice::DeviceClass},         {"name", &TQuorvikDevice::DeviceName},
        {"serialnumber", &TQuorvikDevice::SerialNumber}, {"version", &TQuorvikDevice::SoftwareVersion},
        {"customid", &TQuorvikDevice::CustomID},         {"macaddress", &TQuorvikDevice::MACAddress},
        {"tcpport", &TQuorvikDevice::TCPPort},           {"hostname", &TQuorvikDevice::HostName},
    };
    for (const pugi::xpath_node& selected : doc.select_nodes("//quorvik//device//*")) {
        const pugi::xml_node element = selected.node();
        for (const auto& [name, field] : fields)
            if (std::strcmp(element.name(), name) == 0)
                this->*field = TextOf(element);
    }
    IPAddress = fromIP;
}

std::array<QByteArray, TQuorvikDevice::ColumnCount> TQuorvikDevice::Fields() const
{
    return {IPAddress, DeviceClass, DeviceName, SerialNumber, SoftwareVersion,
            CustomID,  MACAddress,  TCPPort,    HostName};
}

QString TQuorvikDevice::CellText(const QByteArray& value)
{
    QString text;
    text.reserve(value.size());
    for (const char c : value) {
        const uchar byte = uchar(c);
        if (byte == '\t')
            text += QLatin1String("\\t");
        else if (byte == '\n')
            text += QLatin1String("\\n");
        else if (byte == '\r')
            text += QLatin1String("\\r");
        else if (byte < 0x20 || (byte >= 0x7f && byte < 0xa0)) // other C0, DEL and C1 controls
            text += QLatin1String("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
        else
            text += QChar(byte);
    }
    return text;
}
