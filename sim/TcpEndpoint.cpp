#include "TcpEndpoint.h"
#include "ClientSession.h"
#include <QTcpServer>
#include <QTcpSocket>

namespace kxsim
{

namespace
{
constexpr qint64 MaxUnsent = 1 << 20;
}

TcpEndpoint::TcpEndpoint(Indicator& indicator, FaultInjector& faults, const SimOptions& options,
                         QObject* parent)
    : QObject(parent), m_indicator(indicator), m_faults(faults), m_options(options),
      m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TcpEndpoint::accept);
}

bool TcpEndpoint::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (m_server->listen(address, port))
        return true;
    if (error)
        *error = QStringLiteral("Cannot listen on TCP %1:%2: %3")
                     .arg(address.toString())
                     .arg(port)
                     .arg(m_server->errorString());
    return false;
}

quint16 TcpEndpoint::port() const
{
    return m_server->serverPort();
}

// Like the instrument's single network channel: the newest client wins.
void TcpEndpoint::accept()
{
    while (QTcpSocket* next = m_server->nextPendingConnection()) {
        if (m_socket) {
            m_socket->abort();
            m_socket->deleteLater();
        }
        next->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket = next;
        // A client that stops reading loses output, as on the instrument, instead of the
        // simulator's memory filling with samples.
        auto write = [next](const QByteArray& bytes) {
            if (next->bytesToWrite() > MaxUnsent)
                return;
            next->write(bytes);
            next->flush();
        };
        auto close = [next] { next->disconnectFromHost(); };
        // The session is the socket's child, so its writer never outlives the socket.
        auto* session = new ClientSession(m_indicator, m_faults, m_options, SessionContext::NetworkPort,
                                          write, close, next);
        connect(session, &ClientSession::traffic, this, &TcpEndpoint::traffic);
        connect(next, &QTcpSocket::readyRead, session,
                [next, session] { session->receive(next->readAll()); });
        connect(next, &QTcpSocket::disconnected, next, &QObject::deleteLater);
    }
}

} // namespace kxsim
