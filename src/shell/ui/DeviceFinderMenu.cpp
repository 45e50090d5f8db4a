/*
 * Runs the device search window, stores the chosen device as the TCP connection in the
 * configuration and then calls the main window's connect command.
 */
#include "DeviceFinderMenu.h"
#include "NetDevices.h"
#include "dmViewer.h"

#include <QScopeGuard>
#include <QWidget>

TDeviceFinderMenu::TDeviceFinderMenu(TdatViewer& dat, std::function<bool()> connected,
                                     std::function<void()> connectOrDisconnect, QWidget* window)
    : QObject(window), FDat(dat), FConnected(std::move(connected)),
      FConnectOrDisconnect(std::move(connectOrDisconnect)), FWindow(window)
{
    setObjectName(QStringLiteral("DeviceFinderMenu"));
}

void TDeviceFinderMenu::MnuDeviceFinderClick()
{
    // Declared before the scope guard below, so the guard runs first and can still read the
    // window's text.
    TfrmNetworkDevices finder(FWindow, DiscoveryPort);
    finder.SetConnectAllowed(!FConnected());
    finder.SetInterfaceText(FDat.DeviceFinderAddress());
    // Kept however the window closes, also when connecting raises an error.
    const auto keepText = qScopeGuard([&] { FDat.SetDeviceFinderAddress(finder.InterfaceText()); });
    if (finder.exec() != QDialog::Accepted)
        return;
    // Stored before the connect command runs, which starts from the configuration.
    FDat.SetConnectionType(true);
    FDat.SetTcpHostname(finder.SelectedAddress());
    bool isNumber = false;
    const int port = finder.SelectedPort().toInt(&isNumber);
    // A port that is not a number leaves the stored one in place.
    if (isNumber)
        FDat.SetTcpPort(port);
    FConnectOrDisconnect();
}
