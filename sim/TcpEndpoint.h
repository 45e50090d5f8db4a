#pragma once
// The indicator's TCP channel: one client at a time, a new connection replacing the old one,
// TCP_NODELAY on so every reply leaves at once in one segment.
#include "SimOptions.h"
#include <QHostAddress>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

namespace kxsim
{

class Indicator;
class FaultInjector;
class ClientSession;

class TcpEndpoint : public QObject
{
    Q_OBJECT
public:
    TcpEndpoint(Indicator& indicator, FaultInjector& faults, const SimOptions& options,
                QObject* parent = nullptr);
    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;

signals:
    void traffic(const QByteArray& line);

private:
    void accept();

    Indicator& m_indicator;
    FaultInjector& m_faults;
    const SimOptions& m_options;
    QTcpServer* m_server;
    QPointer<QTcpSocket> m_socket;
};

} // namespace kxsim
