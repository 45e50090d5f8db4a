#pragma once
// Test stand-ins for the indicator's side of a link: a transport the test feeds by hand,
// the master side of a real pty, and a TCP server on 127.0.0.1.
#include "IOIface.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace linktest
{

// Answers one command (as received) with the bytes to send back; empty: stays silent.
using Responder = std::function<QByteArray(const QByteArray& command)>;

// A transport the test drives: records what is written, answers through a responder from
// a queued call (like a real device, never inside Write).
class FakeTransport final : public TIOIface
{
public:
    bool connected = true;
    QList<QByteArray> written;
    Responder responder;

    bool Connected() const override { return connected; }
    void Open() override;
    void Close() override;
    void Write(const QByteArray& data) override;
    QString Description() const override { return QStringLiteral("fake"); }
    void Feed(const QByteArray& data) { RaiseReceive(data); }

protected:
    QByteArray ReadAvailable() override { return {}; }
};

// The master side of a pty; the transport opens SlavePath().
class PtyPeer
{
public:
    PtyPeer();
    ~PtyPeer();
    bool IsOpen() const { return FMaster >= 0; }
    QString SlavePath() const { return FSlavePath; }
    Responder responder;
    QByteArray received; // everything the transport wrote
    void Send(const QByteArray& data);
    void CloseMaster();

private:
    void Readable();
    int FMaster = -1;
    QString FSlavePath;
    std::unique_ptr<QSocketNotifier> FNotifier;
};

// A TCP server on 127.0.0.1 with a free port; answers the first client.
class TcpPeer
{
public:
    TcpPeer();
    ~TcpPeer();
    quint16 Port() const;
    Responder responder;
    QByteArray received;
    bool HasClient() const { return FClient != nullptr; }
    void Send(const QByteArray& data);
    void CloseClient();

private:
    std::unique_ptr<QTcpServer> FServer;
    QTcpSocket* FClient = nullptr; // child of the server
};

} // namespace linktest
