/*
 * Plays the indicator's end of a link over a real pty master or a TCP server on localhost. In both
 * peers, arriving bytes are appended to received and then handed to responder, if one is set, and
 * a non-empty answer goes straight back to the sender. Reads are driven by Qt signals, so nothing
 * is received or answered unless an event loop runs.
 */
#include "LinkPeers.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace linktest
{

// --- pty ---

PtyPeer::PtyPeer()
{
    FMaster = posix_openpt(O_RDWR | O_NOCTTY);
    // On failure FMaster goes back to -1 and FSlavePath stays empty, so a test can check IsOpen()
    // first.
    if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0) {
        CloseMaster();
        return;
    }
    FSlavePath = QString::fromLocal8Bit(ptsname(FMaster));
    // The master's own side stays raw too, so nothing is echoed or translated.
    termios tio{};
    if (tcgetattr(FMaster, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(FMaster, TCSANOW, &tio);
    }
    // Non-blocking, so that a read with nothing waiting returns EAGAIN instead of hanging the
    // event loop.
    fcntl(FMaster, F_SETFL, fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    FNotifier = std::make_unique<QSocketNotifier>(FMaster, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(), [this] { Readable(); });
}

PtyPeer::~PtyPeer()
{
    CloseMaster();
}

void PtyPeer::Readable()
{
    char buffer[4096];
    const ssize_t n = ::read(FMaster, buffer, sizeof buffer);
    if (n <= 0) {
        if (n == 0 || errno != EAGAIN)
            FNotifier->setEnabled(false); // no slave open: nothing more to read for now
        return;
    }
    const QByteArray data(buffer, static_cast<qsizetype>(n));
    received += data;
    if (responder)
        Send(responder(data));
}

void PtyPeer::Send(const QByteArray& data)
{
    if (FMaster < 0 || data.isEmpty())
        return;
    [[maybe_unused]] const ssize_t n = ::write(FMaster, data.constData(), static_cast<size_t>(data.size()));
}

void PtyPeer::CloseMaster()
{
    // The notifier goes before the descriptor is closed, so it never watches a closed one.
    FNotifier.reset();
    if (FMaster >= 0)
        ::close(FMaster);
    FMaster = -1;
}

// --- TCP ---

TcpPeer::TcpPeer() : FServer(std::make_unique<QTcpServer>())
{
    FServer->listen(QHostAddress::LocalHost, 0);
    QObject::connect(FServer.get(), &QTcpServer::newConnection, FServer.get(), [this] {
        QTcpSocket* client = FServer->nextPendingConnection();
        // Only the first client is served; FClient is not cleared when it disconnects.
        if (!client || FClient)
            return;
        FClient = client;
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
            const QByteArray data = client->readAll();
            received += data;
            if (!responder)
                return;
            const QByteArray answer = responder(data);
            if (!answer.isEmpty())
                client->write(answer);
        });
    });
}

TcpPeer::~TcpPeer() = default;

quint16 TcpPeer::Port() const
{
    return FServer->serverPort();
}

void TcpPeer::Send(const QByteArray& data)
{
    if (FClient)
        FClient->write(data);
}

void TcpPeer::CloseClient()
{
    if (FClient)
        FClient->disconnectFromHost();
}

} // namespace linktest
