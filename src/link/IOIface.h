#pragma once
// The byte transports: TIOIface hides how bytes reach the indicator (nothing, a serial
// port, a TCP connection); the command link talks to exactly one of them at a time.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSerialPort;
class QTcpSocket;

class TIOIface : public QObject
{
    Q_OBJECT
public:
    explicit TIOIface(QObject* parent = nullptr);
    ~TIOIface() override;

    // Events; any of them may be unset. The transport may be freed from inside a
    // handler only with deleteLater.
    std::function<void(const QByteArray& data)> OnReceive;
    std::function<void(TIOIface* sender)> OnConnect;
    std::function<void(TIOIface* sender)> OnDisconnect;

    // True while the transport can send and receive.
    virtual bool Connected() const = 0;
    // Opens the port or starts the connection; may throw kx::ViewerError.
    virtual void Open() = 0;
    // Closes the port or the connection.
    virtual void Close() = 0;
    // Sends the bytes as they are.
    virtual void Write(const QByteArray& data) = 0;
    // A short name of the port for the status bar.
    virtual QString Description() const = 0;

signals:
    // The line could not be opened or broke down; text says why, in the design's words
    // followed by the system's reason and the peer. Emitted from a queued call.
    void Failed(const QString& text);

protected:
    void RaiseReceive(const QByteArray& data);
    void RaiseConnect();
    void RaiseDisconnect();
    // Bytes are handed on from a queued call, not from inside the device's readyRead,
    // so a handler that runs a nested event loop still sees the bytes that follow.
    void ScheduleReceive();
    virtual QByteArray ReadAvailable() = 0;

private:
    void DeliverReceived();
    bool FReceiveScheduled = false;
};

// Nothing connected: installed at start and until the first connection.
class TIOIfaceNull final : public TIOIface
{
    Q_OBJECT
public:
    using TIOIface::TIOIface;
    bool Connected() const override { return false; }
    void Open() override { RaiseConnect(); }
    void Close() override { RaiseDisconnect(); }
    void Write(const QByteArray&) override {}
    QString Description() const override { return {}; }

protected:
    QByteArray ReadAvailable() override { return {}; }
};

// A serial port: no flow control, DTR and RTS on, 4096-byte buffers.
class TIOIfaceSerial final : public TIOIface
{
    Q_OBJECT
public:
    explicit TIOIfaceSerial(QObject* parent = nullptr);
    ~TIOIfaceSerial() override;

    // ttyUSB0, ttyS0 or a full device path are used as given; COMn means port n
    // (on Linux /dev/ttyS<n-1>); "COM" alone or COM0 means port 1.
    void SetPortName(const QString& name);
    void SetBaud(qint32 rate);
    void SetDataBits(int bits); // 7 or 8
    void SetStopBits(int bits); // 1 or 2
    void SetParity(int parity); // 0 none, 1 odd, 2 even

    // The device the port name stands for, as handed to the serial layer.
    QString SystemPortName() const;

    bool Connected() const override;
    void Open() override;
    void Close() override;
    void Write(const QByteArray& data) override;
    QString Description() const override;

protected:
    QByteArray ReadAvailable() override;

private:
    void PortError();

    QSerialPort* FPort; // child
    QString FPortName;
    qint32 FBaud = 9600;
    int FDataBits = 8;
    int FStopBits = 1;
    int FParity = 0;
    bool FLost = false;        // the port is gone or closed: no further loss is reported
    bool FLossPending = false; // the loss's disconnect is queued
};

// A TCP client connection, connected asynchronously (host name look-up included).
class TIOIfaceSocket final : public TIOIface
{
    Q_OBJECT
public:
    explicit TIOIfaceSocket(QObject* parent = nullptr);
    ~TIOIfaceSocket() override;

    void SetHost(const QString& host);       // a host name, resolved when connecting, or an IPv6 address
    void SetAddress(const QString& address); // a numeric IPv4 address
    void SetPort(int port);

    bool Connected() const override { return FConnected; }
    void Open() override;
    void Close() override;
    void Write(const QByteArray& data) override;
    QString Description() const override;

    // The system error number (errno) that stands for a socket layer error.
    static int SystemErrorNumber(int socketError);

protected:
    QByteArray ReadAvailable() override;

private:
    void SocketConnected();
    void SocketDisconnected();
    void SocketError(int socketError);

    QTcpSocket* FSocket; // child
    QString FHost;
    QString FAddress;
    int FPortNumber = 0;
    bool FConnected = false;
};
