#pragma once
// TDeviceFinderMenu runs "&Device Finder...": the Network Devices window, then, for a device
// chosen with Connect, the connection set-up aimed at it. The interface text is kept.
#include <QObject>
#include <functional>

class QWidget;
class TdatViewer;

class TDeviceFinderMenu : public QObject
{
    Q_OBJECT
public:
    // connected tells whether the viewer has a connection now; connectOrDisconnect is the
    // main window's connect command, which opens the connection dialog.
    TDeviceFinderMenu(TdatViewer& dat, std::function<bool()> connected,
                      std::function<void()> connectOrDisconnect, QWidget* window);

    quint16 DiscoveryPort = 2244; // the devices' discovery port

    void MnuDeviceFinderClick();

private:
    TdatViewer& FDat;
    std::function<bool()> FConnected;
    std::function<void()> FConnectOrDisconnect;
    QWidget* FWindow;
};
