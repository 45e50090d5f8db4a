#pragma once
// Answers the network discovery request "BlahBlah" with one datagram of XML describing this
// indicator. Bound with address reuse, so several simulators can share the discovery port.
#include "SimOptions.h"
#include <QHostAddress>
#include <QObject>
#include <functional>

class QUdpSocket;

namespace kxsim
{

class Indicator;

class DiscoveryResponder : public QObject
{
    Q_OBJECT
public:
    DiscoveryResponder(Indicator& indicator, const SimOptions& options, std::function<quint16()> tcpPort,
                       QObject* parent = nullptr);
    bool bind(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    // The XML answer as it stands now.
    QByteArray answer() const;

private:
    void readDatagrams();

    Indicator& m_indicator;
    const SimOptions& m_options;
    std::function<quint16()> m_tcpPort;
    QUdpSocket* m_socket;
};

} // namespace kxsim
