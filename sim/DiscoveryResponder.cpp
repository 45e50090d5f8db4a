/*
 * Replies to a fixed UDP request with a small XML description of the simulated device, sent back
 * to the asking address and port. The answer is built afresh for each request, so changes to the
 * unit name, host name or TCP port show in the next one.
 */
#include "DiscoveryResponder.h"
#include "Indicator.h"
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace kxsim
{

namespace
{
const QByteArray Request = "BlahBlah";

// Escapes markup characters, so a unit name such as A&B goes out as A&amp;B and the XML stays well
// formed.
QByteArray escaped(const QByteArray& text)
{
    QByteArray out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The value is escaped but the name is written as it stands, so it must be a valid tag.
QByteArray element(const char* name, const QByteArray& value)
{
    return QByteArray("<") + name + '>' + escaped(value) + "</" + name + '>';
}
} // namespace

DiscoveryResponder::DiscoveryResponder(Indicator& indicator, const SimOptions& options,
                                       std::function<quint16()> tcpPort, QObject* parent)
    : QObject(parent), m_indicator(indicator), m_options(options), m_tcpPort(std::move(tcpPort)),
      m_socket(new QUdpSocket(this))
{
    connect(m_socket, &QUdpSocket::readyRead, this, &DiscoveryResponder::readDatagrams);
}

bool DiscoveryResponder::bind(const QHostAddress& address, quint16 port, QString* error)
{
    if (m_socket->bind(address, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return true;
    if (error)
        *error = QStringLiteral("Cannot bind UDP %1:%2: %3")
                     .arg(address.toString())
                     .arg(port)
                     .arg(m_socket->errorString());
    return false;
}

quint16 DiscoveryResponder::port() const
{
    // After binding to port 0 this gives the port the system chose.
    return m_socket->localPort();
}

QByteArray DiscoveryResponder::answer() const
{
    QByteArray device;
    device += element("class", "Weighing Indicator");
    device += element("name", "KX7300");
    device += element("serialnumber", m_options.serial);
    device += element("version", m_options.version);
    device += element("customid", m_indicator.unitName());
    device += element("macaddress", m_options.mac);
    device += element("tcpport", QByteArray::number(m_tcpPort()));
    device += element("hostname", m_indicator.settings().text("ETH", -1, 7));
    return "<?xml version=\"1.0\"?><quorvik><device>" + device + "</device></quorvik>";
}

void DiscoveryResponder::readDatagrams()
{
    // Empties the queue, because one readyRead can stand for several datagrams.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket->receiveDatagram(512);
        // The match is exact: a request with a trailing newline gets no answer.
        if (d.data() == Request)
            m_socket->writeDatagram(answer(), d.senderAddress(), quint16(d.senderPort()));
    }
}

} // namespace kxsim
