/*
 * Converts between the configuration and the connection values. FromConfig normalises what it
 * reads, and StoreIn writes the values back as they stand.
 */
#include "ComSettings.h"

#include "dmViewer.h"

namespace
{

constexpr int kAnyUnit = 99;

} // namespace

TComSettings TComSettings::Defaults()
{
    // The other defaults come from the member initialisers in the struct.
    TComSettings values;
    values.TcpHostname = TdatViewer::DefaultTcpHostname();
    return values;
}

TComSettings TComSettings::FromConfig(const TdatViewer& dat)
{
    TComSettings values;
    values.Tcp = dat.ConnectionType() != 0;
    values.SerialPort = dat.SerialPort();
    values.BaudRate = dat.BaudRate();
    values.DataBits = dat.DataBits();
    values.StopBits = dat.StopBits();
    values.Parity = dat.ParityBits();
    const int address = dat.SerialAddress();
    // An address outside 1 to 31 becomes 99: 31 stays 31, while 0 and 32 both turn into 99.
    values.UnitAddress = address >= 1 && address <= 31 ? address : kAnyUnit;
    values.TcpHostname = dat.TcpHostname();
    values.TcpPort = dat.TcpPort();
    return values;
}

void TComSettings::StoreIn(TdatViewer& dat) const
{
    dat.SetConnectionType(Tcp);
    dat.SetSerialPort(SerialPort);
    dat.SetBaudRate(BaudRate);
    dat.SetDataBits(DataBits);
    dat.SetStopBits(StopBits);
    dat.SetParityBits(Parity);
    dat.SetSerialAddress(UnitAddress);
    dat.SetTcpHostname(TcpHostname);
    dat.SetTcpPort(TcpPort);
}
