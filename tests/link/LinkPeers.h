#pragma once
// Test stand-ins for the indicator's side of a link: the master side of a real pty and a
// TCP server on 127.0.0.1 (the transport a test feeds by hand is kxtest::RecordingTransport).
#include "IOIface.h"
#include "RecordingTransport.h"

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

using kxtest::Responder;
using FakeTransport = kxtest::RecordingTransport;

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
