/*
 * Builds the transport the settings select, TCP or serial, configured but not yet opened; the
 * caller owns it and calls Open.
 */
#include "IOIfaceConfigure.h"

#include "ComSettings.h"
#include "IOIface.h"

bool IsNumericAddress(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 4)
        return false;
    for (const QByteArray& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (!ok || value < 0 || value >= 256)
            return false;
    }
    return true;
}

std::unique_ptr<TIOIface> BuildTransport(const TComSettings& values)
{
    if (values.Tcp) {
        auto socket = std::make_unique<TIOIfaceSocket>();
        QByteArray host = values.TcpHostname;
        // An IPv6 address may come written as in a URL, "[::1]".
        if (host.startsWith('[') && host.endsWith(']'))
            host = host.mid(1, host.size() - 2);
        // Only one of the two is set: the socket connects to the host when that is non-empty,
        // otherwise to the address.
        if (IsNumericAddress(host))
            socket->SetAddress(QString::fromLatin1(host));
        else
            socket->SetHost(QString::fromLatin1(host));
        socket->SetPort(values.TcpPort);
        return socket;
    }
    auto serial = std::make_unique<TIOIfaceSerial>();
    serial->SetPortName(QString::fromLatin1(values.SerialPort));
    serial->SetBaud(values.BaudRate);
    serial->SetDataBits(values.DataBits);
    serial->SetStopBits(values.StopBits);
    serial->SetParity(values.Parity);
    return serial;
}
