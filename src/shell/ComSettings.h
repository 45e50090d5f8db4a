#pragma once
// TComSettings is the value the connection dialog edits: how to reach the indicator. It is
// read from and stored in the configuration, and the transport factory builds from it.
#include <QByteArray>

class TdatViewer;

struct TComSettings {
    bool Tcp = false;
    QByteArray SerialPort = "COM1";
    int BaudRate = 9600;
    int DataBits = 8;
    int StopBits = 1;
    int Parity = 0;       // 0 none, 1 odd, 2 even
    int UnitAddress = 99; // 1 to 31, or 99 for any unit
    QByteArray TcpHostname;
    int TcpPort = 2222;

    // The values a fresh dialog starts from (serial, COM1, 9600 8N1, any unit, port 2222).
    static TComSettings Defaults();
    // Any non-zero ConnectionType counts as TCP; unit address 0 counts as any unit (99).
    static TComSettings FromConfig(const TdatViewer& dat);
    // Stores every value, in the configuration's key order, ConnectionType as 1 or 0.
    void StoreIn(TdatViewer& dat) const;
};
