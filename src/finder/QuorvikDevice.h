#pragma once
// TQuorvikDevice is one answer to the discovery request: the sender's address and what the
// XML text in the datagram says about the device, one field per column of the device grid.
#include <QByteArray>
#include <QStringList>
#include <array>

class TQuorvikDevice
{
public:
    static constexpr int ColumnCount = 9;
    static constexpr int TcpPortColumn = 7;
    // The grid's column titles, in column order.
    static const QStringList& ColumnTitles();

    QByteArray IPAddress;
    QByteArray DeviceClass;
    QByteArray DeviceName;
    QByteArray SerialNumber;
    QByteArray SoftwareVersion;
    QByteArray CustomID;
    QByteArray MACAddress;
    QByteArray TCPPort;
    QByteArray HostName;

    // Fills the fields from the elements below quorvik/device (later ones win); a text that
    // is not well-formed XML fills none of them. IPAddress := fromIP in every case.
    void ParseReply(const QByteArray& text, const QByteArray& fromIP);
    // The nine fields in column order.
    std::array<QByteArray, ColumnCount> Fields() const;
    // The value as a cell of the devices grid shows it, on one line: a tab, line feed and
    // carriage return as \t, \n and \r, any other control character as \xNN.
    static QString CellText(const QByteArray& value);
};
