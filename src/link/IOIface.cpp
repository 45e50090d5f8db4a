#include "IOIface.h"

#include <cstring>

#include "DialogService.h"
#include "ViewerError.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpSocket>
#include <cerrno>

// ---------------------------------------------------------------------------------------
// TIOIface

TIOIface::TIOIface(QObject* parent) : QObject(parent) {}

TIOIface::~TIOIface() = default;

// Each handler is copied before it runs, so a handler that replaces itself or frees the
// transport (with deleteLater) does not pull the function out from under its own call.
void TIOIface::RaiseReceive(const QByteArray& data)
{
    if (auto handler = OnReceive)
        handler(data);
}

void TIOIface::RaiseConnect()
{
    if (auto handler = OnConnect)
        handler(this);
}

void TIOIface::RaiseDisconnect()
{
    if (auto handler = OnDisconnect)
        handler(this);
}

void TIOIface::ScheduleReceive()
{
    if (FReceiveScheduled)
        return;
    FReceiveScheduled = true;
    QMetaObject::invokeMethod(this, &TIOIface::DeliverReceived, Qt::QueuedConnection);
}

void TIOIface::DeliverReceived()
{
    FReceiveScheduled = false;
    RaiseReceive(ReadAvailable());
}

// ---------------------------------------------------------------------------------------
// TIOIfaceSerial

namespace
{

// A name of the form COMn (n may be missing) and its port number, 1 when missing or 0.
bool comPortNumber(const QString& name, int& number)
{
    // No name at all (a configured port that is no longer present) means the first port.
    if (name.trimmed().isEmpty()) {
        number = 1;
        return true;
    }
    static const QRegularExpression comForm(QStringLiteral("^COM(\\d*)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comForm.match(name);
    if (!match.hasMatch())
        return false;
    number = match.captured(1).toInt();
    if (number <= 0)
        number = 1;
    return true;
}

QSerialPort::Parity parityOf(int parity)
{
    switch (parity) {
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    default:
        return QSerialPort::NoParity;
    }
}

} // namespace

TIOIfaceSerial::TIOIfaceSerial(QObject* parent) : TIOIface(parent), FPort(new QSerialPort(this))
{
    connect(FPort, &QSerialPort::readyRead, this, &TIOIfaceSerial::ScheduleReceive);
    connect(FPort, &QSerialPort::errorOccurred, this, &TIOIfaceSerial::PortError);
}

TIOIfaceSerial::~TIOIfaceSerial()
{
    FPort->disconnect(this);
    FPort->close();
}

void TIOIfaceSerial::SetPortName(const QString& name)
{
    FPortName = name;
}
void TIOIfaceSerial::SetBaud(qint32 rate)
{
    FBaud = rate;
}
void TIOIfaceSerial::SetDataBits(int bits)
{
    FDataBits = bits;
}
void TIOIfaceSerial::SetStopBits(int bits)
{
    FStopBits = bits;
}
void TIOIfaceSerial::SetParity(int parity)
{
    FParity = parity;
}

QString TIOIfaceSerial::SystemPortName() const
{
    int number = 0;
    if (!comPortNumber(FPortName, number))
        return FPortName;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

QString TIOIfaceSerial::Description() const
{
    int number = 0;
    if (comPortNumber(FPortName, number))
        return QStringLiteral("COM%1").arg(number);
    return FPortName;
}

bool TIOIfaceSerial::Connected() const
{
    return FPort->isOpen();
}

void TIOIfaceSerial::Open()
{
    if (FPort->isOpen())
        FPort->close();
    FLost = false;
    FPort->setPortName(SystemPortName());
    FPort->setBaudRate(FBaud);
    FPort->setDataBits(FDataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    FPort->setStopBits(FStopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    FPort->setParity(parityOf(FParity));
    FPort->setFlowControl(QSerialPort::NoFlowControl);
    FPort->setReadBufferSize(4096);
    if (!FPort->open(QIODevice::ReadWrite)) {
        // The serial layer's reason alone ("No such file or directory") does not say which
        // port it is about.
        QString port = Description();
        if (SystemPortName() != port)
            port += QStringLiteral(" (%1)").arg(SystemPortName());
        const QString reason = FPort->errorString();
        FPort->clearError();
        throw kx::ViewerError(QStringLiteral("Serial port %1 cannot be opened: %2").arg(port, reason));
    }
    // A pty or a bare UART driver cannot set the modem lines; the port works without.
    FPort->setDataTerminalReady(true);
    FPort->setRequestToSend(true);
    FPort->clearError();
    RaiseConnect();
}

void TIOIfaceSerial::Close()
{
    FLost = true; // a loss reported after this is no second disconnect
    FLossPending = false;
    if (FPort->isOpen())
        FPort->close();
    RaiseDisconnect();
}

void TIOIfaceSerial::Write(const QByteArray& data)
{
    if (FPort->isOpen())
        FPort->write(data);
}

QByteArray TIOIfaceSerial::ReadAvailable()
{
    return FPort->readAll();
}

// A device that has gone away (adapter unplugged, far end of a pty closed) reports its
// error on every poll of the port; closing at the first report ends that storm, and the
// owner hears of it once, from a queued call outside the serial layer's own code.
void TIOIfaceSerial::PortError()
{
    const QSerialPort::SerialPortError error = FPort->error();
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (FLost || !FPort->isOpen())
        return;
    FLost = true;
    FPort->close();
    FPort->clearError();
    FLossPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!FLossPending)
                return;
            FLossPending = false;
            RaiseDisconnect();
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------
// TIOIfaceSocket

TIOIfaceSocket::TIOIfaceSocket(QObject* parent) : TIOIface(parent), FSocket(new QTcpSocket(this))
{
    connect(FSocket, &QTcpSocket::connected, this, &TIOIfaceSocket::SocketConnected);
    connect(FSocket, &QTcpSocket::disconnected, this, &TIOIfaceSocket::SocketDisconnected);
    connect(FSocket, &QTcpSocket::readyRead, this, &TIOIfaceSocket::ScheduleReceive);
    connect(FSocket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { SocketError(error); });
}

TIOIfaceSocket::~TIOIfaceSocket()
{
    FSocket->disconnect(this);
    FSocket->abort();
}

void TIOIfaceSocket::SetHost(const QString& host)
{
    FHost = host;
}
void TIOIfaceSocket::SetAddress(const QString& address)
{
    FAddress = address;
}
void TIOIfaceSocket::SetPort(int port)
{
    FPortNumber = port;
}

QString TIOIfaceSocket::Description() const
{
    const QString peer = FHost.isEmpty() ? FAddress : FHost;
    // An IPv6 address holds colons of its own: "[::1]:2222" keeps the port apart.
    if (peer.contains(QLatin1Char(':')))
        return QStringLiteral("[%1]:%2").arg(peer).arg(FPortNumber);
    return QStringLiteral("%1:%2").arg(peer).arg(FPortNumber);
}

void TIOIfaceSocket::Open()
{
    FConnected = false;
    FSocket->abort();
    FSocket->connectToHost(FHost.isEmpty() ? FAddress : FHost, static_cast<quint16>(FPortNumber));
}

void TIOIfaceSocket::Close()
{
    if (FSocket->state() == QAbstractSocket::ConnectedState)
        FSocket->disconnectFromHost();
    else
        FSocket->abort();
}

void TIOIfaceSocket::Write(const QByteArray& data)
{
    if (!FConnected)
        return;
    FSocket->write(data);
    FSocket->flush();
}

QByteArray TIOIfaceSocket::ReadAvailable()
{
    return FSocket->readAll();
}

// The owner's handlers run from queued calls, outside the socket's own code, so they may
// run nested event loops or retire the transport.
void TIOIfaceSocket::SocketConnected()
{
    FConnected = true;
    FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QMetaObject::invokeMethod(this, &TIOIfaceSocket::RaiseConnect, Qt::QueuedConnection);
}

void TIOIfaceSocket::SocketDisconnected()
{
    if (!FConnected)
        return;
    FConnected = false;
    QMetaObject::invokeMethod(this, &TIOIfaceSocket::RaiseDisconnect, Qt::QueuedConnection);
}

void TIOIfaceSocket::SocketError(int socketError)
{
    // The far end closing is an ordinary disconnect, reported by SocketDisconnected.
    if (socketError == QAbstractSocket::RemoteHostClosedError)
        return;
    const int number = SystemErrorNumber(socketError);
    // The system's words for the number; a failed look-up has none of its own.
    const QString reason = socketError == QAbstractSocket::HostNotFoundError
                               ? FSocket->errorString()
                               : QString::fromLocal8Bit(std::strerror(number));
    const QString text =
        QStringLiteral("Asynchronous socket error %1: %2 (%3)").arg(number).arg(reason, Description());
    QMetaObject::invokeMethod(
        this, [this, text] { emit Failed(text); }, Qt::QueuedConnection);
}

int TIOIfaceSocket::SystemErrorNumber(int socketError)
{
    switch (socketError) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionRefusedError:
        return ECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::ProxyConnectionClosedError:
        return ECONNRESET;
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::ProxyNotFoundError:
        return EHOSTUNREACH;
    case QAbstractSocket::SocketAccessError:
        return EACCES;
    case QAbstractSocket::SocketResourceError:
        return ENOBUFS;
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return ETIMEDOUT;
    case QAbstractSocket::NetworkError:
        return ENETUNREACH;
    case QAbstractSocket::AddressInUseError:
        return EADDRINUSE;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return EADDRNOTAVAIL;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return EOPNOTSUPP;
    default:
        return EIO;
    }
}
