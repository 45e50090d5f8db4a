/*
 * Reads the connection values from the configuration and stores them there. Command-line runs
 * start from ReadComSettings, and a --connect target then replaces part of the result.
 */
#include "ComSettingsConfig.h"

#include "ComSettings.h"
#include "dmViewer.h"

TComSettings ReadComSettings(const TdatViewer& dat)
{
    TComSettings values;
    values.Tcp = dat.ConnectionType() != 0;
    values.SerialPort = dat.SerialPort();
    values.BaudRate = dat.BaudRate();
    values.DataBits = dat.DataBits();
    values.StopBits = dat.StopBits();
    values.Parity = dat.ParityBits();
    const int address = dat.SerialAddress();
    // Out-of-range addresses are replaced rather than reported, so 5 stays 5 but 40 selects any
    // unit.
    values.UnitAddress = address >= 1 && address <= 31 ? address : TComSettings::AnyUnit;
    values.TcpHostname = dat.TcpHostname();
    values.TcpPort = dat.TcpPort();
    return values;
}

void StoreComSettings(const TComSettings& values, TdatViewer& dat)
{
    dat.SetConnectionType(values.Tcp);
    dat.SetSerialPort(values.SerialPort);
    dat.SetBaudRate(values.BaudRate);
    dat.SetDataBits(values.DataBits);
    dat.SetStopBits(values.StopBits);
    dat.SetParityBits(values.Parity);
    dat.SetSerialAddress(values.UnitAddress);
    dat.SetTcpHostname(values.TcpHostname);
    dat.SetTcpPort(values.TcpPort);
}
