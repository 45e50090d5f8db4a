#include "ComSettingsConfig.h"

#include "ComSettings.h"
#include "IOIface.h"
#include "IOIfaceConfigure.h"
#include "comdialog.h"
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

std::unique_ptr<TIOIface> ConfigureTransport(TdatViewer& dat, int& unitAddress, QWidget* parent)
{
    TFrmComDialog dialog(parent);
    dialog.SetValues(ReadComSettings(dat));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // Read every value before storing any, so a value that does not convert stores nothing.
    const TComSettings values = dialog.Values();
    StoreComSettings(values, dat);
    unitAddress = values.UnitAddress;
    return BuildTransport(values);
}
