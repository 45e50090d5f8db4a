#include "QuorvikNMUDP.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QUdpSocket>
#include <QUrl>
#include <arpa/inet.h>
#include <cerrno>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <thread>

namespace
{

// The platform's resolver, blocking: the first IPv4 address of the name, 0 when none.
quint32 ResolveIPv4(const std::string& name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return 0;
    quint32 address = 0;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr) {
            address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
            break;
        }
    }
    freeaddrinfo(found);
    return address;
}

// Where a look-up thread leaves its answer: an object of the event loop's thread that lives
// as long as the waiting context. Once it is gone the thread's answer goes nowhere.
class TLookupMailbox : public QObject
{
public:
    struct TShared {
        std::mutex Lock;
        TLookupMailbox* Box = nullptr; // null once the context is gone
    };

    TLookupMailbox(QObject* context, std::function<void(const QHostAddress&)> done)
        : QObject(context), FShared(std::make_shared<TShared>()), FDone(std::move(done))
    {
        FShared->Box = this;
    }
    ~TLookupMailbox() override
    {
        const std::lock_guard<std::mutex> lock(FShared->Lock);
        FShared->Box = nullptr;
    }

    const std::shared_ptr<TShared>& Shared() const { return FShared; }

    // Runs on the look-up thread.
    static void Post(const std::shared_ptr<TShared>& shared, quint32 address)
    {
        const std::lock_guard<std::mutex> lock(shared->Lock);
        if (TLookupMailbox* box = shared->Box)
            QMetaObject::invokeMethod(
                box, [box, address] { box->FDone(address ? QHostAddress(address) : QHostAddress()); },
                Qt::QueuedConnection);
    }

private:
    std::shared_ptr<TShared> FShared;
    std::function<void(const QHostAddress&)> FDone;
};

} // namespace

TQuorvikNMUDP::TLookup TQuorvikNMUDP::ThreadedLookup(TResolve resolve)
{
    return [resolve = std::move(resolve)](const QString& name, QObject* context,
                                          std::function<void(const QHostAddress&)> done) {
        auto* box = new TLookupMailbox(context, std::move(done));
        // A resolver that hangs must hold neither the window nor the end of the program: the
        // thread is left to itself, and the process may end while it still waits.
        std::thread([resolve, shared = box->Shared(), host = QUrl::toAce(name).toStdString()] {
            TLookupMailbox::Post(shared, resolve(host));
        }).detach();
    };
}

bool ParseDottedAddress(const QByteArray& text, quint32* address)
{
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QByteArray& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (char c : part)
            if (c < '0' || c > '9')
                return false;
        const int byte = part.toInt();
        if (byte > 255)
            return false;
        value = value << 8 | quint32(byte);
    }
    *address = value;
    return true;
}

QByteArray DottedAddress(quint32 a)
{
    return QByteArray::number(a >> 24) + '.' + QByteArray::number(a >> 16 & 0xff) + '.' +
           QByteArray::number(a >> 8 & 0xff) + '.' + QByteArray::number(a & 0xff);
}

TQuorvikNMUDP::TQuorvikNMUDP(QObject* parent) : QObject(parent), FLookup(ThreadedLookup(ResolveIPv4))
{
    ReportStatus(8, QStringLiteral("Initializing Winsock"));
    CreateSocket();
}

TQuorvikNMUDP::~TQuorvikNMUDP() = default;

void TQuorvikNMUDP::CreateSocket()
{
    if (FSocket) {
        // Closed now, so the new socket can take the same port; freed later, because this
        // may run inside a handler of the old socket's own signal.
        FSocket->disconnect(this);
        FSocket->close();
        FSocket->deleteLater();
    }
    FSocket = new QUdpSocket(this);
    connect(FSocket, &QUdpSocket::readyRead, this, &TQuorvikNMUDP::ReadDatagrams);
}

void TQuorvikNMUDP::SetLookup(TLookup lookup)
{
    FLookup = lookup ? std::move(lookup) : ThreadedLookup(ResolveIPv4);
}

void TQuorvikNMUDP::SetRemoteHost(const QByteArray& host)
{
    FRemoteHost = host.left(MaxRemoteHost);
}

void TQuorvikNMUDP::SetLocalHost(const QByteArray& host)
{
    CreateSocket();
    FLocalHost = host.left(MaxLocalHost);
    Bind();
}

void TQuorvikNMUDP::SetLocalPort(int port)
{
    CreateSocket();
    FLocalPort = port;
    Bind();
}

void TQuorvikNMUDP::Bind()
{
    quint32 local = 0;
    if (!ParseDottedAddress(FLocalHost, &local))
        return;
    if (FSocket->bind(QHostAddress(local), quint16(FLocalPort)))
        return;
    // Only a socket that could not be made at all is an error; a taken port is not.
    const int error = errno;
    if (FSocket->error() == QAbstractSocket::SocketResourceError)
        CheckSocketError(10035, error);
}

quint16 TQuorvikNMUDP::BoundPort() const
{
    return FSocket->state() == QAbstractSocket::BoundState ? FSocket->localPort() : 0;
}

void TQuorvikNMUDP::SendData(QByteArray buffer, int length)
{
    FCanceled = false;
    for (bool asked = false; length <= 0; asked = true) {
        bool handled = false;
        if (!asked && OnBufferInvalid)
            OnBufferInvalid(handled, buffer, length);
        if (!handled)
            throw kx::ViewerError(QStringLiteral("Invalid buffer"));
    }
    const QHostAddress remote = ResolveRemote();
    if (remote.toIPv4Address() == 0)
        throw UDPSockError(QStringLiteral("Null Remote Address"));
    ReportStatus(2, QStringLiteral("Sending Data"));
    // A length beyond the buffer sends what the buffer holds, never bytes from elsewhere.
    FSocket->writeDatagram(buffer.left(length), remote, quint16(FRemotePort));
    if (OnDataSend)
        OnDataSend(this);
}

QHostAddress TQuorvikNMUDP::ResolveRemote()
{
    quint32 dotted = 0;
    if (ParseDottedAddress(FRemoteHost, &dotted))
        return QHostAddress(dotted);
    const QString name = QString::fromLatin1(FRemoteHost);
    for (int attempt = 0;; ++attempt) {
        bool finished = false;
        const QHostAddress found = LookUp(name, &finished);
        if (!finished) // closed meanwhile, or the event loop is being left (the program ends)
            throw UDPSockError(QStringLiteral("Host Lookup Canceled"));
        if (!found.isNull())
            return found;
        bool handled = false;
        if (attempt == 0 && OnInvalidHost)
            OnInvalidHost(handled);
        if (!handled)
            throw UDPSockError(QStringLiteral("Host Lookup Canceled"));
    }
}

// Waits in a nested event loop, so the window keeps drawing and datagrams keep arriving
// however long the look-up takes.
QHostAddress TQuorvikNMUDP::LookUp(const QString& name, bool* finished)
{
    QEventLoop loop;
    QHostAddress result;
    bool done = false;
    QObject context; // the answer is dropped when this wait has been left
    FLookup(name, &context, [&](const QHostAddress& address) {
        result = address;
        done = true;
        loop.quit();
    });
    if (!done && !FCanceled) {
        const QPointer<QEventLoop> before = std::exchange(FLookupLoop, &loop);
        loop.exec();
        FLookupLoop = before;
    }
    *finished = done && !FCanceled;
    return result;
}

void TQuorvikNMUDP::Close()
{
    FCanceled = true;
    if (FLookupLoop)
        FLookupLoop->quit();
    FSocket->close();
}

void TQuorvikNMUDP::ReadData(QByteArray& buffer, int& length) const
{
    buffer = FBuffer;
    length = int(FBuffer.size());
}

void TQuorvikNMUDP::ReadDatagrams()
{
    const QPointer<QUdpSocket> socket = FSocket;
    while (socket && socket == FSocket && socket->hasPendingDatagrams()) {
        FBuffer.resize(ReceiveBufferSize);
        QHostAddress from;
        quint16 port = 0;
        const qint64 n = socket->readDatagram(FBuffer.data(), ReceiveBufferSize, &from, &port);
        FBuffer.resize(qMax<qint64>(n, 0));
        if (OnDataReceived)
            OnDataReceived(this, int(n), DottedAddress(from.toIPv4Address()), port);
    }
}

void TQuorvikNMUDP::CheckSocketError(int mask, int error)
{
    ReportStatus(16, QStringLiteral("Checking Error In Error Manager"));
    FLastError = error;
    if ((error & mask) == mask)
        return;
    const QString text = QStringLiteral("Unknown Error No. %1").arg(error);
    ReportStatus(8, QStringLiteral("Looking Up Error Message") + text);
    throw UDPSockError(text);
}

void TQuorvikNMUDP::ReportStatus(int level, const QString& text)
{
    if (FReportLevel < level)
        return;
    FLastStatus = text;
    if (OnStatus)
        OnStatus(this, text);
}
