#pragma once
// One search without a window, as --discover runs it: the request as Find Devices sends it,
// to one address or to the broadcast address of every listed interface, and every answer
// that arrives within the wait, in order of arrival.
#include "DeviceDiscovery.h"

#include <QByteArray>
#include <functional>
#include <vector>

struct TDiscoverOptions {
    QByteArray Address; // empty: every listed interface
    int WaitMs = 1500;
    quint16 Port = TDeviceDiscovery::DefaultPort;
    // Told of every request before it goes out.
    std::function<void(const TDeviceDiscovery::TTarget& target)> OnSend;
};

// Runs the event loop for the wait. Throws kx::ViewerError when a request cannot be sent
// (a name that does not resolve, a null address).
std::vector<TQuorvikDevice> DiscoverDevices(const TDiscoverOptions& options,
                                            const std::vector<TNetInterfaceEntry>& interfaces);

// The column titles, then one line per device; fields separated by tabs, each line ended by
// a newline. Tabs and line breaks inside a value become spaces, so every answer stays one line.
QByteArray DeviceTable(const std::vector<TQuorvikDevice>& devices);
