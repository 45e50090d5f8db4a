#pragma once
// TQuorvikNMUDP owns one IPv4 datagram socket: sends a datagram to RemoteHost:RemotePort,
// receives on LocalHost:LocalPort and raises OnDataReceived for every datagram, all on the
// thread of the event loop. Host names are looked up without blocking that loop.
#include "ViewerError.h"

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

class QIODevice;
class QUdpSocket;

// The component's error: a failed look-up, a null remote address, a socket that cannot be made.
class UDPSockError : public kx::ViewerError
{
public:
    using kx::ViewerError::ViewerError;
};

class TQuorvikNMUDP : public QObject
{
    Q_OBJECT
public:
    static constexpr int ReceiveBufferSize = 2048; // a longer datagram is cut
    static constexpr int MaxRemoteHost = 130;
    static constexpr int MaxLocalHost = 15;

    // Looks a name up and calls done once with its first IPv4 address, or a null address
    // when it does not resolve. done must not be called after context is gone.
    using TLookup = std::function<void(const QString& name, QObject* context,
                                       std::function<void(const QHostAddress& address)> done)>;
    // A blocking resolver: the first IPv4 address of an ASCII host name, 0 when it has none.
    using TResolve = std::function<quint32(const std::string& name)>;
    // A look-up that runs resolve on a thread of its own and answers on the event loop's thread.
    static TLookup ThreadedLookup(TResolve resolve);

    explicit TQuorvikNMUDP(QObject* parent = nullptr);
    ~TQuorvikNMUDP() override;

    // Events; any of them may be unset.
    std::function<void(TQuorvikNMUDP* sender, int numberBytes, const QByteArray& fromIP, int port)>
        OnDataReceived;
    std::function<void(TQuorvikNMUDP* sender)> OnDataSend;
    std::function<void(TQuorvikNMUDP* sender, const QString& status)> OnStatus;
    std::function<void(bool& handled)> OnInvalidHost;
    std::function<void(bool& handled, QByteArray& buff, int& length)> OnBufferInvalid;
    // Kept for handlers written against stream sending; nothing raises it.
    std::function<void(bool& handled, QIODevice* stream)> OnStreamInvalid;

    const QByteArray& RemoteHost() const { return FRemoteHost; }
    void SetRemoteHost(const QByteArray& host); // longer names are cut at MaxRemoteHost
    int RemotePort() const { return FRemotePort; }
    void SetRemotePort(int port) { FRemotePort = port; }
    const QByteArray& LocalHost() const { return FLocalHost; }
    // Writing either re-creates the socket and binds it again.
    void SetLocalHost(const QByteArray& host); // cut at MaxLocalHost
    int LocalPort() const { return FLocalPort; }
    void SetLocalPort(int port);
    int ReportLevel() const { return FReportLevel; }
    void SetReportLevel(int level) { FReportLevel = level; }

    // Sends length bytes of buffer as one datagram. Throws kx::ViewerError "Invalid buffer"
    // for an empty one and UDPSockError for a remote address that cannot be used.
    void SendData(QByteArray buffer, int length);
    void SendData(const QByteArray& data) { SendData(data, int(data.size())); }
    // The last datagram received; meant for OnDataReceived.
    void ReadData(QByteArray& buffer, int& length) const;
    // Ends a look-up that SendData waits for (it then fails with "Host Lookup Canceled") and
    // closes the socket; nothing is received until LocalHost or LocalPort is written again.
    void Close();
    // Binds the socket to LocalHost:LocalPort; a failure is not reported (the socket then
    // takes a free port of its own on the first send).
    void Bind();

    // The port the socket has now (LocalPort, or the one it took itself), 0 when none.
    quint16 BoundPort() const;
    const QString& LastStatus() const { return FLastStatus; }
    int LastError() const { return FLastError; }
    // Replaces the platform's asynchronous look-up; an empty one brings it back.
    void SetLookup(TLookup lookup);
    QUdpSocket& Socket() const { return *FSocket; }

    // The would-block test: an error number holding every bit of mask is not an error;
    // any other raises UDPSockError "Unknown Error No. <n>".
    void CheckSocketError(int mask, int error);
    void ReportStatus(int level, const QString& text);

private:
    void CreateSocket();
    QHostAddress ResolveRemote();
    QHostAddress LookUp(const QString& name, bool* finished);
    void ReadDatagrams();

    QUdpSocket* FSocket = nullptr; // child
    QByteArray FRemoteHost;
    int FRemotePort = 0;
    QByteArray FLocalHost = "0.0.0.0";
    int FLocalPort = 0;
    int FReportLevel = 1;
    QByteArray FBuffer; // the last datagram
    QString FLastStatus;
    int FLastError = 0;
    TLookup FLookup;
    QPointer<QEventLoop> FLookupLoop; // the wait of the look-up in progress
    bool FCanceled = false;
};

// The value of a dotted IPv4 address of four decimal parts below 256; false for anything else.
bool ParseDottedAddress(const QByteArray& text, quint32* address);
QByteArray DottedAddress(quint32 address);
