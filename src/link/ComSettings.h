#pragma once
// TComSettings is the value the connection dialog edits: how to reach the indicator. The
// transport factory builds from it; the shell reads it from and stores it in the configuration.
#include <QByteArray>

struct TComSettings {
    static constexpr int AnyUnit = 99;

    bool Tcp = false;
    QByteArray SerialPort = "COM1";
    int BaudRate = 9600;
    int DataBits = 8;
    int StopBits = 1;
    int Parity = 0;            // 0 none, 1 odd, 2 even
    int UnitAddress = AnyUnit; // 1 to 31, or 99 for any unit
    QByteArray TcpHostname;
    int TcpPort = 2222;

    // The host a fresh configuration names.
    static QByteArray DefaultTcpHostname() { return "192.168.1.100"; }
    // The values a fresh dialog starts from (serial, COM1, 9600 8N1, any unit, port 2222).
    static TComSettings Defaults();
};
